#include "NoteProgram.h"

#include "Form1.h"
#include "Form2.h"
#include "Loader.h"
#include "NoteFile.h"
#include "ProgramTitle.h"
#include "Settings.h"

#include "common/Autostart.h"
#include "common/MsgBox.h"
#include "common/TrayIcon.h"
#include "common/WindowKit.h"

#include <QGuiApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSessionManager>

namespace jotterly {

NoteProgram::NoteProgram(QObject *parent)
    : QObject(parent)
{
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this, &NoteProgram::saveOnSessionEnd);
        connect(app, &QGuiApplication::aboutToQuit, this, &NoteProgram::saveOnSessionEnd);
    }
}

NoteProgram::~NoteProgram()
{
    delete m_form2.data();
    delete m_form1.data();
    delete m_loader.data();
}

Loader *NoteProgram::loader() const { return m_loader; }
Form1 *NoteProgram::form1() const { return m_form1; }
Form2 *NoteProgram::form2() const { return m_form2; }

void NoteProgram::start()
{
    // Once started, the note comes back after the next login, until "Exit ".
    loginEntry().enable();
    if (!m_trayHost)
        m_trayHost = kh::TrayIcon::available();
    m_loader = new Loader(*this);
    connect(m_loader, &QObject::destroyed, this, &NoteProgram::windowGone);
    connect(m_loader->trayIcon(), &kh::TrayIcon::presenceChanged, this, &NoteProgram::trayPresenceChanged);
    // With no tray to click, start as the first click would.
    if (!trayHost())
        showNote();
}

Form1 *NoteProgram::loadNote()
{
    if (m_form1)
        return m_form1;
    auto *form = new Form1;
    m_form1 = form;
    connect(form, &QObject::destroyed, this, &NoteProgram::windowGone);
    connect(form, &Form1::relocationWanted, this, &NoteProgram::openRelocation);
    QWidget *text = form->text1();
    text->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(text, &QWidget::customContextMenuRequested, form,
            [this, form](const QPoint &pos) { popupNoteMenu(form, pos); });
    if (!form->load()) {
        m_form1 = nullptr;
        return nullptr;
    }
    return form;
}

void NoteProgram::showNote()
{
    if (Form1 *form = loadNote()) {
        kh::bringToFront(form);
    }
}

void NoteProgram::openRelocation()
{
    if (!m_form2) {
        m_form2 = new Form2;
        connect(m_form2, &QObject::destroyed, this, [this] { m_relocated = true; });
        connect(m_form2, &QObject::destroyed, this, &NoteProgram::windowGone);
    }
    kh::bringToFront(m_form2);
}

void NoteProgram::exitProgram()
{
    QString error;
    if (m_form1 && !m_form1->saveNote(&error)) {
        const auto answer = kh::MsgBox::show(
            m_form1,
            QStringLiteral("The note could not be saved to \"%1\" (%2).\n\n"
                           "Exit anyway and lose what you typed since it was last saved?")
                .arg(NoteFile::path(), error),
            programTitle(), kh::MsgBox::Exclamation, kh::MsgBox::YesNo);
        if (answer != kh::MsgBox::AnswerYes)
            return;
    }
    loginEntry().disable();
    emit finished();
}

kh::Autostart NoteProgram::loginEntry()
{
    return kh::Autostart(QStringLiteral("jotterly"), QStringLiteral("Kestrelholm Jotterly"));
}

void NoteProgram::saveOnSessionEnd()
{
    if (m_form1 && m_form1->hasUnsavedTyping())
        m_form1->saveNote();
}

void NoteProgram::windowGone()
{
    // A window is still loaded between its close and its deletion.
    QMetaObject::invokeMethod(this, [this] {
        if (!m_loader && !m_form1 && !m_form2) {
            emit finished();
        } else if (!trayHost() && !m_form1 && !m_form2) {
            // Nothing could bring a window back without a tray: the note
            // follows a finished relocation, and otherwise the program ends
            // with its last visible window.
            if (m_relocated && !Settings::get(QStringLiteral("Top")).isEmpty())
                showNote();
            else if (!(m_loader && m_loader->isVisible()))
                emit finished();
        }
        m_relocated = false;
    }, Qt::QueuedConnection);
}

void NoteProgram::trayPresenceChanged(bool present)
{
    if (present == trayHost())
        return;
    m_trayHost = present;
    // With the tray gone nothing could bring a window back: the note shows,
    // as at a start without a tray. A tray that comes back leaves it open.
    const bool windowInSight = (m_form1 && m_form1->isVisible()) || m_form2 || (m_loader && m_loader->isVisible());
    if (!present && !windowInSight)
        showNote();
}

void NoteProgram::popupNoteMenu(Form1 *form, const QPoint &pos)
{
    QPlainTextEdit *text = form->text1();
    QMenu *menu = text->createStandardContextMenu(pos);
    menu->setObjectName(QStringLiteral("noteMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Without a tray the tray menu's items live on here, so every function
    // stays within reach.
    if (!trayHost() && m_loader) {
        menu->addSeparator();
        menu->addActions(m_loader->menu()->actions());
    }
    menu->popup(text->viewport()->mapToGlobal(pos));
}

} // namespace jotterly
