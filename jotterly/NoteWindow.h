// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTimer>
#include <QWidget>

class QPlainTextEdit;

namespace jotterly {

// The note window: one yellow text box whose text lives in "Notes.sts" and
// whose place and size come from the settings store.
class NoteWindow : public QWidget
{
    Q_OBJECT
public:
    // How long after the last keystroke the note is written: well inside
    // two seconds, on a precise timer (a coarse one may fire 5% late).
    static constexpr int kAutosaveMsecs = 1500;

    explicit NoteWindow(QWidget *parent = nullptr);

    // Reads the note and the place. False when no place is stored: the
    // window has then closed itself (and will be deleted) and asked for
    // the relocation window.
    bool load();

    // Writes the note now, unless it could not be read and nothing has been
    // typed since. False when typed text could not be written.
    bool saveNote(QString *error = nullptr);
    // Text typed since the note was last written.
    bool hasUnsavedTyping() const { return m_typed; }

    QPlainTextEdit *textEdit() const { return noteEdit; }
    // The text as it goes to the file, line breaks as "\n".
    QString noteText() const;

signals:
    void relocationWanted();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void noteEdited();
    void autosave();
    bool unload();
    void placeWindow(const QString &top, const QString &left);

    QPlainTextEdit *noteEdit = nullptr;
    QTimer m_autosave;
    // False while an unreadable file must be kept as it is.
    bool m_mayWrite = true;
    bool m_typed = false;
    bool m_autosaveWarned = false;
};

} // namespace jotterly
