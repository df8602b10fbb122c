#pragma once

#include "STAlarm.h"

#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QItemSelectionModel;
class QListWidget;
class QStringListModel;
class QTimer;

namespace kh {
class ClickLabel;
class PercentPlayer;
class PlaylistWalker;
class SecondTimer;
} // namespace kh

namespace dawn {

class Band;

// The one window of the second-generation alarm clock. `Dawnbell` plays one
// chosen song; `Dawnchorus` plays the playlist kept in "playlist.dat" and
// can fade the volume in. The modules STAlarm and STAPlaylist work on its
// members and controls directly.
class Form1 : public QWidget
{
    Q_OBJECT
public:
    enum Build { Dawnbell, Dawnchorus };

    explicit Form1(Build build, QWidget *parent = nullptr);
    ~Form1() override;

    Build build() const { return m_build; }
    bool isChorus() const { return m_build == Dawnchorus; }

    // Timer and control handlers, public so tests can drive them at a set clock.
    void Timer1Tick();
    void Timer2Tick();
    void Timer3Tick();
    void Label2Click();
    void Label3Click();
    void Check1Click();
    void sPlaylistClick();

    // The set time as the lists hold it now.
    STAlarm::SetTime setTime() const;

    // Plays `filename`: the single song once, or the playlist from the
    // selected entry on; what cannot play is passed over, and the built-in
    // tone sounds when nothing plays.
    void startSounding();

    // Members
    QString filename;
    bool Alarm = true;
    bool alarmisplaying = false;
    bool AlarmFade = true;
    qint16 FadeInc = 1000;
    STAlarm::Face shown;            // the display as the last refresh left it
    QDateTime firedMinute;          // the minute in which the alarm last fired
    bool playlistUnreadable = false;

    // Controls
    QLabel *dHour = nullptr;
    QLabel *dMin = nullptr;
    QLabel *dSec = nullptr;
    QComboBox *sHour = nullptr;
    QComboBox *sMin = nullptr;
    QComboBox *sSec = nullptr;
    QLabel *Label1 = nullptr;
    kh::ClickLabel *Label2 = nullptr;
    kh::ClickLabel *Label3 = nullptr;
    Band *ind1 = nullptr;
    QWidget *Line1 = nullptr;
    QWidget *Line2 = nullptr;
    QWidget *Line3 = nullptr;
    QWidget *Line4 = nullptr;
    kh::SecondTimer *Timer1 = nullptr;
    QTimer *Timer2 = nullptr;
    QTimer *Timer3 = nullptr;
    QCheckBox *Check1 = nullptr;
    QListWidget *sPlaylist = nullptr;
    kh::PercentPlayer *Player = nullptr;

signals:
    // Each alarm start and each start of a following playlist entry.
    void alarmSounded();

private:
    void createControls();
    void load();
    void LoadDefaults();
    void alarmCheck();
    void fire();
    void showSetTimeValidity();
    void onSounded();

    Build m_build;
    kh::PlaylistWalker *m_walker = nullptr;
    // The single song as a playlist of one (the single-song build).
    QStringListModel *m_song = nullptr;
    QItemSelectionModel *m_songPosition = nullptr;
};

} // namespace dawn
