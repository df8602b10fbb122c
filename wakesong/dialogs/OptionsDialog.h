// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QPoint>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

namespace kh {
class ClickLabel;
}

namespace wakesong {

class MainWindowLink;

// The options dialog: the week's wake times, the day switch and the fade
// switch, shown from and written through the alarm engine. Created hidden
// by the main window's load and never destroyed; its close box only hides
// it, so the chosen day and the fields stay as the user left them.
class OptionsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit OptionsDialog(MainWindowLink *mainWindow);

    // Day selection as a click on a day button does it; `dayName` as the
    // panel shows it ("Sunday" ... "Wensday" ... "Saturday").
    void selectDay(const QString &dayName);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // `origin`: where the page starts inside the tabbed control, whose
    // whole area (tabs included) the designed places refer to.
    void buildTimingPage(QWidget *page, const QPoint &origin);
    void buildOtherPage(QWidget *page, const QPoint &origin);
    void applyChanges();
    void fadeClicked(bool ticked);
    void dayNotSaved(int weekday);

    MainWindowLink *m_mainWindow;

    // sundayTile..saturdayTile and the labels sundayLabel..saturdayLabel that fill them.
    QWidget *m_dayPictures[7] = {};
    kh::ClickLabel *m_dayLabels[7] = {};
    QWidget *dayTitleBar = nullptr;
    QLabel *dayTitle = nullptr;
    QLabel *setTimeLabel = nullptr;
    QCheckBox *dayEnabled = nullptr;
    QComboBox *hourBox = nullptr;
    QComboBox *minuteBox = nullptr;
    QComboBox *secondBox = nullptr;
    QComboBox *markerBox = nullptr;
    QPushButton *applyButton = nullptr;
    QCheckBox *fadeEnabled = nullptr;
};

} // namespace wakesong
