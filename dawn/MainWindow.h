#pragma once

#include "Edition.h"
#include "STAlarm.h"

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
// edition decides which controls it has; the module STAPlaylist keeps the
// playlist build's list box and file in step.
class Form1 : public QWidget
{
    Q_OBJECT
public:
    explicit Form1(const Edition &edition, QWidget *parent = nullptr);
    ~Form1() override;

    // Control handlers, public so tests can drive them.
    void Label2Click();
    void Label3Click();
    void Check1Click();
    void sPlaylistClick();

    // The set time as the lists hold it now.
    STAlarm::SetTime setTime() const;

    AlarmEngine *const engine;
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
    QCheckBox *Check1 = nullptr;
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
