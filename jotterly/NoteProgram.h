// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

#include <optional>

class QPoint;

namespace kh {
class Autostart;
}

namespace jotterly {

class NoteWindow;
class RelocationWindow;
class TrayWindow;

// The program's windows and how they reach each other: the hidden `TrayWindow`
// with the tray icon, the note window `NoteWindow` and the relocation window
// `RelocationWindow`, each loaded on demand. The program runs while any is loaded.
class NoteProgram : public QObject
{
    Q_OBJECT
public:
    explicit NoteProgram(QObject *parent = nullptr);
    ~NoteProgram() override;

    // Loads `TrayWindow` hidden, which puts the icon in the tray. Where no tray
    // exists, the note shows at once (on a first run the relocation window).
    void start();
    // Whether a tray host is there to hold the icon; found at start unless
    // set before, then follows trays that come and go.
    void setTrayHost(bool present) { m_trayHost = present; }
    bool trayHost() const { return m_trayHost.value_or(false); }

    TrayWindow *trayWindow() const;
    NoteWindow *noteWindow() const;
    RelocationWindow *relocationWindow() const;

    // The note window, loaded first when it is not; null when its load
    // closed it again for the relocation window.
    NoteWindow *loadNote();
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
    void popupNoteMenu(NoteWindow *form, const QPoint &pos);

    QPointer<TrayWindow> m_trayWindow;
    QPointer<NoteWindow> m_noteWindow;
    QPointer<RelocationWindow> m_relocationWindow;
    std::optional<bool> m_trayHost;
    // Without a tray, the note follows a finished relocation.
    bool m_relocated = false;
};

} // namespace jotterly
