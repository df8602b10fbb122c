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
// edition decides which controls it has; the module PlaylistFile keeps the
// playlist build's list box and file in step.
class MainWindow : public QWidget
{
    Q_OBJECT
public:
    explicit MainWindow(const Edition &edition, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Control handlers, public so tests can drive them.
    void addButtonClick();
    void stopButtonClick();
    void fadeBoxClick();
    void sPlaylistClick();

    // The set time as the lists hold it now.
    AlarmRun::SetTime setTime() const;

    AlarmEngine *const engine;
    bool playlistUnreadable = false;

    // Controls
    QLabel *dHour = nullptr;
    QLabel *dMin = nullptr;
    QLabel *dSec = nullptr;
    QComboBox *sHour = nullptr;
    QComboBox *sMin = nullptr;
    QComboBox *sSec = nullptr;
    QLabel *fileLabel = nullptr;
    kh::ClickLabel *addButton = nullptr;
    kh::ClickLabel *stopButton = nullptr;
    Band *ind1 = nullptr;
    QWidget *topRule = nullptr;
    QWidget *timeRule = nullptr;
    QWidget *buttonRule = nullptr;
    QWidget *bottomRule = nullptr;
    QCheckBox *fadeBox = nullptr;
    QListWidget *sPlaylist = nullptr;
    // "Snoozed until 7:40 AM" under the set time, shown only while snoozed.
    QLabel *snoozeLabel = nullptr;

signals:
    // Each alarm start and each start of a following playlist entry.
    void alarmSounded();

private:
    void createControls();
    void showEngine();
    void load();
    void LoadDefaults();
    void setTimeEdited();
};

} // namespace dawn
