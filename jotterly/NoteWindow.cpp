#include "Form1.h"

#include "NoteFile.h"
#include "NotePlace.h"
#include "ProgramTitle.h"
#include "Settings.h"

#include "common/Layout.h"
#include "common/MsgBox.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QScreen>

namespace jotterly {

Form1::Form1(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , Text1(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("Form1"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Kestrelholm Jotterly 1.0"));
    setFixedSize(kh::sizeUnits(3450, 1965));

    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(kh::rectUnits(0, 0, 3450, 1965));
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setFont(kh::designFont(QStringLiteral("Comic Sans MS"), 9));
    QPalette palette = Text1->palette();
    palette.setColor(QPalette::Base, QColor(255, 255, 192));
    palette.setColor(QPalette::Text, Qt::black);
    Text1->setPalette(palette);
    Text1->viewport()->installEventFilter(this);

    m_autosave.setObjectName(QStringLiteral("autosave"));
    m_autosave.setParent(this);
    m_autosave.setSingleShot(true);
    m_autosave.setTimerType(Qt::PreciseTimer);
    m_autosave.setInterval(kAutosaveMsecs);
    connect(&m_autosave, &QTimer::timeout, this, &Form1::autosave);
}

bool Form1::load()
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
    Text1->setPlainText(note.text);
    connect(Text1, &QPlainTextEdit::textChanged, this, &Form1::Text1_Change);

    const QString top = Settings::get(QStringLiteral("Top"));
    const QString left = Settings::get(QStringLiteral("Left"));
    if (top.isEmpty()) {
        close();
        emit relocationWanted();
        return false;
    }
    placeWindow(top, left);
    return true;
}

void Form1::placeWindow(const QString &top, const QString &left)
{
    QList<QRect> screens;
    if (QScreen *primary = QGuiApplication::primaryScreen())
        screens.append(primary->availableGeometry());
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen())
            screens.append(screen->availableGeometry());
    }
    const QRect outer = NotePlace::outerUnits(top, left, Settings::get(QStringLiteral("Width")),
                                              Settings::get(QStringLiteral("Height")), screens);
    const QSize inside = NotePlace::textBoxUnits(outer.size());
    move(kh::px(outer.left()), kh::px(outer.top()));
    setFixedSize(kh::sizeUnits(inside.width(), inside.height()));
    Text1->setGeometry(kh::rectUnits(0, 0, inside.width(), inside.height()));
}

void Form1::Text1_Change()
{
    m_mayWrite = true;
    m_typed = true;
    m_autosave.start();
}

void Form1::autosave()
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

bool Form1::saveNote(QString *error)
{
    m_autosave.stop();
    if (!m_mayWrite)
        return true;
    if (!NoteFile::write(NoteFile::path(), noteText(), error))
        return !m_typed;
    m_typed = false;
    return true;
}

QString Form1::noteText() const
{
    // toPlainText() would turn no-break spaces into plain ones.
    QString text = Text1->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

bool Form1::unload()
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

void Form1::closeEvent(QCloseEvent *event)
{
    if (unload())
        event->accept();
    else
        event->ignore();
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Text1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace jotterly
