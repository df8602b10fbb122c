// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AlarmRun.h"
#include "Edition.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;

namespace kh {
class ClickLabel;
} // namespace kh

namespace dawn {

class AlarmEngine;
class Band;

// The one window of the second-generation alarm clock: it shows what its
// AlarmEngine says and hands it the set time and the chosen song. The
// edition decides which controls it has. The playlist build keeps its list
// box and the file PlaylistFile reads and writes in step.
class MainWindow : public QWidget
{
    Q_OBJECT
public:
    explicit MainWindow(const Edition &edition, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The set time as the lists hold it now.
    AlarmRun::SetTime setTime() const;

    AlarmEngine *alarmEngine() const { return m_engine; }

signals:
    // Each alarm start and each start of a following playlist entry.
    void alarmSounded();

private:
    void createControls();
    void showEngine();
    void load();
    void selectFirstSong();
    void setTimeEdited();
    void addClicked();
    void stopClicked();
    void fadeClicked();
    void playlistRowChanged();

    AlarmEngine *const m_engine;
    // The playlist file could not be read at start-up, so it is never
    // written over: the songs in it would be lost.
    bool m_playlistUnreadable = false;

    QLabel *m_shownHour = nullptr;
    QLabel *m_shownMinute = nullptr;
    QLabel *m_shownMarker = nullptr; // "AM" or "PM"
    QComboBox *m_alarmHour = nullptr;
    QComboBox *m_alarmMinute = nullptr;
    QComboBox *m_alarmMarker = nullptr;
    QLabel *m_fileLabel = nullptr;
    kh::ClickLabel *m_addButton = nullptr;
    kh::ClickLabel *m_stopButton = nullptr;
    // Grows while the song plays; its height follows the fade.
    Band *m_band = nullptr;
    QCheckBox *m_fadeBox = nullptr;
    QListWidget *m_playlist = nullptr;
    // "Snoozed until 7:40 AM" under the set time, shown only while snoozed.
    QLabel *m_snoozeLabel = nullptr;
};

} // namespace dawn
