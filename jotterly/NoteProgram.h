#pragma once

#include <QObject>
#include <QPointer>

#include <optional>

class QPoint;

namespace kh {
class Autostart;
}

namespace jotterly {

class Form1;
class Form2;
class Loader;

// The program's windows and how they reach each other: the hidden `Loader`
// with the tray icon, the note window `Form1` and the relocation window
// `Form2`, each loaded on demand. The program runs while any is loaded.
class NoteProgram : public QObject
{
    Q_OBJECT
public:
    explicit NoteProgram(QObject *parent = nullptr);
    ~NoteProgram() override;

    // Loads `Loader` hidden, which puts the icon in the tray. Where no tray
    // exists, the note shows at once (on a first run the relocation window).
    void start();
    // Whether a tray host is there to hold the icon; found at start unless
    // set before, then follows trays that come and go.
    void setTrayHost(bool present) { m_trayHost = present; }
    bool trayHost() const { return m_trayHost.value_or(false); }

    Loader *loader() const;
    Form1 *form1() const;
    Form2 *form2() const;

    // The note window, loaded first when it is not; null when its load
    // closed it again for the relocation window.
    Form1 *loadNote();
    void showNote();
    void openRelocation();
    // "Exit ": the open note is written first, then the process ends.
    void exitProgram();
    // Logout or a termination request: the open note is written.
    void saveOnSessionEnd();

    // The login entry that starts the note again after the next login.
    static kh::Autostart loginEntry();

signals:
    // The process should end now.
    void finished();

private:
    void windowGone();
    void trayPresenceChanged(bool present);
    void popupNoteMenu(Form1 *form, const QPoint &pos);

    QPointer<Loader> m_loader;
    QPointer<Form1> m_form1;
    QPointer<Form2> m_form2;
    std::optional<bool> m_trayHost;
    // Without a tray, the note follows a finished relocation.
    bool m_relocated = false;
};

} // namespace jotterly
