/*
 * Runs the note program's life. It creates the loader window on start, loads the note window
 * (Form1) once on demand, and opens the relocation window (Form2) when the note asks for one. Each
 * window's destruction triggers a queued check, and finished is emitted either when none of the
 * three is left or once exitProgram has saved (or the user chose to lose the note). Unsaved typing
 * is also saved when the session asks to commit data or the application is about to quit.
 */
#include "NoteProgram.h"

#include "Form1.h"
#include "Form2.h"
#include "Loader.h"
#include "NoteFile.h"
#include "ProgramTitle.h"

#include "common/Autostart.h"
#include "common/MsgBox.h"

#include <QGuiApplication>
#include <QSessionManager>

namespace jotterly {

NoteProgram::NoteProgram(QObject *parent)
    : QObject(parent)
{
    // Only a GUI application sends these session signals; under a plain core application nothing
    // is saved automatically.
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
    m_loader = new Loader(*this);
    connect(m_loader, &QObject::destroyed, this, &NoteProgram::windowGone);
}

Form1 *NoteProgram::loadNote()
{
    // Repeated calls hand back the one loaded note rather than opening a second window.
    if (m_form1)
        return m_form1;
    auto *form = new Form1;
    m_form1 = form;
    connect(form, &QObject::destroyed, this, &NoteProgram::windowGone);
    connect(form, &Form1::relocationWanted, this, &NoteProgram::openRelocation);
    // On a failed load the member is cleared, so the next call creates and loads a fresh window.
    if (!form->load()) {
        m_form1 = nullptr;
        return nullptr;
    }
    return form;
}

void NoteProgram::showNote()
{
    if (Form1 *form = loadNote()) {
        form->show();
        form->raise();
        form->activateWindow();
    }
}

void NoteProgram::openRelocation()
{
    if (!m_form2) {
        m_form2 = new Form2;
        connect(m_form2, &QObject::destroyed, this, &NoteProgram::windowGone);
    }
    m_form2->show();
    m_form2->raise();
    m_form2->activateWindow();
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
        // Anything but Yes keeps the program running and the login entry enabled.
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
        if (!m_loader && !m_form1 && !m_form2)
            emit finished();
    }, Qt::QueuedConnection);
}

} // namespace jotterly
