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
class Form6 : public QDialog
{
    Q_OBJECT
public:
    explicit Form6(MainWindowLink *form1);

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

    MainWindowLink *m_form1;

    // Picture3..Picture9 and the labels Label5..Label11 that fill them.
    QWidget *m_dayPictures[7] = {};
    kh::ClickLabel *m_dayLabels[7] = {};
    QWidget *Picture2 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label12 = nullptr;
    QCheckBox *Check1 = nullptr;
    QComboBox *Combo1 = nullptr;
    QComboBox *Combo2 = nullptr;
    QComboBox *Combo3 = nullptr;
    QComboBox *Combo4 = nullptr;
    QPushButton *Command2 = nullptr;
    QCheckBox *Check2 = nullptr;
};

} // namespace wakesong
