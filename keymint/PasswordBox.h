// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QClipboard>
#include <QPlainTextEdit>
#include <QPointer>

namespace keymint {

// The box that shows the generated password. What it puts on the clipboard
// (copy, cut, the context menu, a drag) carries the password-manager hint,
// so clipboard managers keep no history of it. What it put on the clipboard
// and what it offered as the mouse selection are followed apart: when the box
// goes away with the program, each is taken back if it still holds what the
// box put there, and left alone once anything else has replaced it.
class PasswordBox : public QPlainTextEdit
{
    Q_OBJECT
public:
    static const QString kHintFormat; // "x-kde-passwordManagerHint"

    explicit PasswordBox(QWidget *parent = nullptr);
    ~PasswordBox() override;

    // Empties the clipboard and the selection where they still hold what
    // this box put there.
    void clearClipboardIfOurs();

protected:
    QMimeData *createMimeDataFromSelection() const override;

private:
    void clipboardChanged(QClipboard::Mode mode);

    // The data made last; Qt places it on the clipboard or as the selection
    // right after making it (or hands it to a drag).
    mutable QPointer<QMimeData> m_made;
    // What this box placed, per mode; null once something else took its place.
    QPointer<const QMimeData> m_onClipboard;
    QPointer<const QMimeData> m_asSelection;
};

} // namespace keymint
