// SPDX-License-Identifier: GPL-3.0-or-later
#include "NoteProgram.h"

#include "NoteFile.h"
#include "NoteWindow.h"
#include "ProgramTitle.h"
#include "RelocationWindow.h"
#include "Settings.h"
#include "TrayWindow.h"

#include "common/core/Autostart.h"
#include "common/widgets/MsgBox.h"
#include "common/widgets/TrayIcon.h"
#include "common/widgets/WindowKit.h"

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
    delete m_relocationWindow.data();
    delete m_noteWindow.data();
    delete m_trayWindow.data();
}

TrayWindow *NoteProgram::trayWindow() const { return m_trayWindow; }
NoteWindow *NoteProgram::noteWindow() const { return m_noteWindow; }
RelocationWindow *NoteProgram::relocationWindow() const { return m_relocationWindow; }

void NoteProgram::start()
{
    // Once started, the note comes back after the next login, until "Exit ".
    loginEntry().enable();
    if (!m_trayHost)
        m_trayHost = kh::TrayIcon::available();
    m_trayWindow = new TrayWindow(*this);
    connect(m_trayWindow, &QObject::destroyed, this, &NoteProgram::windowGone);
    connect(m_trayWindow->trayIcon(), &kh::TrayIcon::presenceChanged, this, &NoteProgram::trayPresenceChanged);
    // With no tray to click, start as the first click would.
    if (!trayHost())
        showNote();
}

NoteWindow *NoteProgram::loadNote()
{
    if (m_noteWindow)
        return m_noteWindow;
    auto *form = new NoteWindow;
    m_noteWindow = form;
    connect(form, &QObject::destroyed, this, &NoteProgram::windowGone);
    connect(form, &NoteWindow::relocationWanted, this, &NoteProgram::openRelocation);
    QWidget *text = form->textEdit();
    text->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(text, &QWidget::customContextMenuRequested, form,
            [this, form](const QPoint &pos) { popupNoteMenu(form, pos); });
    if (!form->load()) {
        m_noteWindow = nullptr;
        return nullptr;
    }
    return form;
}

void NoteProgram::showNote()
{
    if (NoteWindow *form = loadNote()) {
        kh::bringToFront(form);
    }
}

void NoteProgram::openRelocation()
{
    if (!m_relocationWindow) {
        m_relocationWindow = new RelocationWindow;
        connect(m_relocationWindow, &QObject::destroyed, this, [this] { m_relocated = true; });
        connect(m_relocationWindow, &QObject::destroyed, this, &NoteProgram::windowGone);
    }
    kh::bringToFront(m_relocationWindow);
}

void NoteProgram::exitProgram()
{
    QString error;
    if (m_noteWindow && !m_noteWindow->saveNote(&error)) {
        const auto answer = kh::MsgBox::show(
            m_noteWindow,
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
    if (m_noteWindow && m_noteWindow->hasUnsavedTyping())
        m_noteWindow->saveNote();
}

void NoteProgram::windowGone()
{
    // A window is still loaded between its close and its deletion.
    QMetaObject::invokeMethod(this, [this] {
        if (!m_trayWindow && !m_noteWindow && !m_relocationWindow) {
            emit finished();
        } else if (!trayHost() && !m_noteWindow && !m_relocationWindow) {
            // Nothing could bring a window back without a tray: the note
            // follows a finished relocation, and otherwise the program ends
            // with its last visible window.
            if (m_relocated && !Settings::get(QStringLiteral("Top")).isEmpty())
                showNote();
            else if (!(m_trayWindow && m_trayWindow->isVisible()))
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
    const bool windowInSight = (m_noteWindow && m_noteWindow->isVisible()) || m_relocationWindow || (m_trayWindow && m_trayWindow->isVisible());
    if (!present && !windowInSight)
        showNote();
}

void NoteProgram::popupNoteMenu(NoteWindow *form, const QPoint &pos)
{
    QPlainTextEdit *text = form->textEdit();
    QMenu *menu = text->createStandardContextMenu(pos);
    menu->setObjectName(QStringLiteral("noteMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Without a tray the tray menu's items live on here, so every function
    // stays within reach.
    if (!trayHost() && m_trayWindow) {
        menu->addSeparator();
        menu->addActions(m_trayWindow->menu()->actions());
    }
    menu->popup(text->viewport()->mapToGlobal(pos));
}

} // namespace jotterly
