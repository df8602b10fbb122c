// SPDX-License-Identifier: GPL-3.0-or-later
#include "NoteWindow.h"

#include "NoteFile.h"
#include "NotePlace.h"
#include "ProgramTitle.h"
#include "Settings.h"

#include "common/widgets/Layout.h"
#include "common/widgets/MsgBox.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QScreen>

namespace jotterly {

// Starts as a fixed tool window of the designed size, 3450 by 1965 units, which placeWindow
// replaces once load finds a stored place. With WA_DeleteOnClose, an accepted close deletes the
// window, and NoteProgram learns of it through the destroyed signal.
NoteWindow::NoteWindow(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , noteEdit(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("NoteWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Kestrelholm Jotterly 1.0"));
    setFixedSize(kh::sizeUnits(3450, 1965));

    noteEdit->setObjectName(QStringLiteral("noteEdit"));
    noteEdit->setGeometry(kh::rectUnits(0, 0, 3450, 1965));
    noteEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    noteEdit->setFont(kh::designFont(QStringLiteral("Comic Sans MS"), 9));
    QPalette palette = noteEdit->palette();
    palette.setColor(QPalette::Base, QColor(255, 255, 192));
    palette.setColor(QPalette::Text, Qt::black);
    noteEdit->setPalette(palette);
    // Mouse events reach the viewport, not the QPlainTextEdit itself, so a double-click can only
    // be caught there.
    noteEdit->viewport()->installEventFilter(this);

    m_autosave.setObjectName(QStringLiteral("autosave"));
    m_autosave.setParent(this);
    // Single-shot and restarted by each edit, so it fires 1500 ms after the last change, not every
    // 1500 ms while typing goes on.
    m_autosave.setSingleShot(true);
    m_autosave.setTimerType(Qt::PreciseTimer);
    m_autosave.setInterval(kAutosaveMsecs);
    connect(&m_autosave, &QTimer::timeout, this, &NoteWindow::autosave);
}

// The read comes before any save can run, so an unreadable file sets m_mayWrite to false first and
// no automatic save writes over it until the user types.
bool NoteWindow::load()
{
    const QString file = NoteFile::pathToRead();
    const NoteFile::Content note = NoteFile::read(file);
    if (note.status == NoteFile::Unreadable) {
        m_mayWrite = false;
        kh::MsgBox::show(this,
                         QStringLiteral("The note in \"%1\" could not be read (%2).\n\n"
                                        "The file is left as it is. Anything you type in the note "
                                        "will replace it.").arg(file, note.error),
                         programTitle(), kh::MsgBox::Exclamation);
    }
    noteEdit->setPlainText(note.text);
    // This is connected only after setPlainText, so loading the file does not count as an edit,
    // set m_typed, or lift the hold on an unreadable file.
    connect(noteEdit, &QPlainTextEdit::textChanged, this, &NoteWindow::noteEdited);

    const QString top = Settings::get(QStringLiteral("Top"));
    const QString left = Settings::get(QStringLiteral("Left"));
    // Only an empty "Top" means the note was never placed. close() runs closeEvent, and through it
    // saveNote, before the relocation request goes out.
    if (top.isEmpty()) {
        close();
        emit relocationWanted();
        return false;
    }
    placeWindow(top, left);
    return true;
}

void NoteWindow::placeWindow(const QString &top, const QString &left)
{
    // The primary screen's free area goes first because NotePlace sends a place it cannot use to
    // the middle of the first entry. The loop skips the primary screen so it is not listed twice.
    QList<QRect> screens;
    if (QScreen *primary = QGuiApplication::primaryScreen())
        screens.append(primary->availableGeometry());
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen())
            screens.append(screen->availableGeometry());
    }
    // The outer rectangle is the frame's top-left and size. The fixed size is only the inside, so
    // an outer width of 3505 units leaves 3505 − 55 = 3450 for the text box.
    const QRect outer = NotePlace::outerUnits(top, left, Settings::get(QStringLiteral("Width")),
                                              Settings::get(QStringLiteral("Height")), screens);
    const QSize inside = NotePlace::textBoxUnits(outer.size());
    move(kh::px(outer.left()), kh::px(outer.top()));
    setFixedSize(kh::sizeUnits(inside.width(), inside.height()));
    noteEdit->setGeometry(kh::rectUnits(0, 0, inside.width(), inside.height()));
}

// Typing ends the hold on an unreadable file, because the user's text is now meant to replace it.
void NoteWindow::noteEdited()
{
    m_mayWrite = true;
    m_typed = true;
    m_autosave.start();
}

// A success resets the warning flag, so the next failure warns once again.
void NoteWindow::autosave()
{
    QString error;
    if (saveNote(&error)) {
        m_autosaveWarned = false;
        return;
    }
    // Once per run of failures, so typing is not interrupted at every pause.
    if (m_autosaveWarned)
        return;
    m_autosaveWarned = true;
    kh::MsgBox::show(this,
                     QStringLiteral("The note could not be saved to \"%1\" (%2).\n\n"
                                    "Your text is still in the note; it will be saved again "
                                    "when you type or close the note.").arg(NoteFile::path(), error),
                     programTitle(), kh::MsgBox::Exclamation);
}

// Stopping the timer keeps a pending autosave from writing the same text again after this save.
bool NoteWindow::saveNote(QString *error)
{
    m_autosave.stop();
    if (!m_mayWrite)
        return true;
    // A failed write counts as a failure only when typed text is unsaved. An unchanged note whose
    // write fails still lets the window close or the program exit.
    if (!NoteFile::write(NoteFile::path(), noteText(), error))
        return !m_typed;
    m_typed = false;
    return true;
}

QString NoteWindow::noteText() const
{
    // toPlainText() would turn no-break spaces into plain ones.
    QString text = noteEdit->document()->toRawText();
    // The raw document text separates blocks with U+2029 and may hold U+2028. Both become "\n",
    // the form that NoteFile expects.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

// False keeps the window open, because closeEvent ignores the close.
bool NoteWindow::unload()
{
    QString error;
    if (saveNote(&error))
        return true;
    kh::MsgBox::show(this,
                     QStringLiteral("The note could not be saved to \"%1\" (%2).\n\n"
                                    "The note stays open so that your text is not lost.")
                         .arg(NoteFile::path(), error),
                     programTitle(), kh::MsgBox::Exclamation);
    return false;
}

void NoteWindow::closeEvent(QCloseEvent *event)
{
    if (unload())
        event->accept();
    else
        event->ignore();
}

// A double-click in the text area closes the note, which saves it. Returning true keeps the text
// box from acting on the double-click as well.
bool NoteWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == noteEdit->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace jotterly
