#pragma once

#include <QObject>
#include <QString>

class QListWidget;

namespace kh {
class AttenuationPlayer;
}

namespace wakesong {

// Keeps the alarm's music going: plays the playlist from its first entry,
// moves to the next entry whenever the player stops or closes, wraps after
// the last, passes over entries that cannot be played, and falls back to
// the built-in alarm tone when nothing in the list plays, so an alarm is
// never silent. The playlist is the main window's hidden list; its current
// row is the playback position.
class AlarmRun : public QObject
{
    Q_OBJECT
public:
    AlarmRun(QListWidget *list, kh::AttenuationPlayer *player, QObject *parent = nullptr);

    // Entry 0 at the start volume `fadein` (decimal hundredths of a decibel;
    // empty or not a number leaves the volume as it is).
    void start(const QString &fadein);
    // Stops the player; state changes are ignored until the next start().
    void stop();
    bool isRunning() const { return m_running; }
    bool isOnTone() const { return m_onTone; }

    // Moves on from the current entry. Runs by itself on the player's
    // state changes; public so a stand-in can drive it.
    void advance();

private:
    void scheduleLook();
    void look();
    bool playEntry(int index);
    bool wasHeard() const;
    void playTone();

    QListWidget *m_list;
    kh::AttenuationPlayer *m_player;
    bool m_running = false;
    bool m_onTone = false;
    bool m_lookPending = false;
    // Entries in a row that could not be played since something last played.
    int m_failures = 0;
};

} // namespace wakesong
