// SPDX-License-Identifier: GPL-3.0-or-later
#include "OptionsTestSupport.h"

#include "wakesong/dialogs/OptionsDialog.h"
#include "wakesong/engine/AlarmEngine.h"
#include "wakesong/engine/AlarmSettings.h"
#include "wakesong/engine/WeekTable.h"
#include "wakesong/window/MainWindow.h"

#include "common/widgets/ClickLabel.h"

#include "DialogAnswerer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace wakesong;

namespace {
// 2026-12-14 is a Monday, 2026-12-19 a Saturday.
const QDate kMonday(2026, 12, 14);
// The Saturday whose last moments newDayTakesOverAfterMidnight sets the clock to, so the next day
// is a Sunday.
const QDate kSaturday(2026, 12, 19);
// Indexed Sunday = 0 … Saturday = 6, the same order as the dayKeys/dayNames indices in
// daySelection; index i here matches gridLabel(i + 1).
const char *kPictures[7] = {"sundayTile", "mondayTile", "tuesdayTile", "wednesdayTile", "thursdayTile", "fridayTile", "saturdayTile"};
// The clickable day labels of the dialog, in the same Sunday-first order.
const char *kLabels[7] = {"sundayLabel", "mondayLabel", "tuesdayLabel", "wednesdayLabel", "thursdayLabel", "fridayLabel", "saturdayLabel"};
} // namespace

// Qt Test fixture for OptionsDialog and how it feeds the WeekTable, the alarm engine and the main
// window's grid; settings are usually seeded before makeWindows() so they are present when the
// windows load.
class TestOptionsDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstShowing();
    void fieldListsAsDesigned();
    void loadHandsTodayAndTheGridToTheMainWindow();
    void daySelection_data();
    void daySelection();
    void applyShapesTheTime_data();
    void applyShapesTheTime();
    void typedFieldsAreTakenAsTyped_data();
    void typedFieldsAreTakenAsTyped();
    void applyRefusesATimeThatCannotExist_data();
    void applyRefusesATimeThatCannotExist();
    void tickedBoxStoresDisabledWhateverTheFields();
    void applyForTodayReachesTheMainWindowAtOnce();
    void applyRereadsTheWholeWeek();
    void applyWinsOverASectionStoredTwice();
    void fadeBoxWritesStoreAndMainWindow();
    void closingOnlyHidesAndKeepsState();
    void aStoreThatCannotBeWrittenIsReported();
    void newDayTakesOverAfterMidnight();

private:
    OptionsDialog *dialog() const { return m_dialog; }
    // WeekTable's dayValue and gridLabel both number days 1–7 from Sunday, so Monday is 2 and
    // Wednesday 4.
    WeekTable *week() const { return m_mainWindow->alarmEngine()->week(); }
    QTimer *dayTimer() const { return week()->findChild<QTimer *>(QStringLiteral("dayTimer")); }
    // Aborts through qFatal instead of QVERIFY because QVERIFY expands to a plain `return;`, which
    // cannot compile in a function that returns a pointer.
    template<typename T>
    T *child(const char *name) const
    {
        T *w = dialog()->findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    // Not called from init(), so each test can seed settings or move the clock first.
    void makeWindows();
    // Sets each combo's edit text directly, with no typing and therefore no completion from the
    // lists.
    void setFields(const QString &h, const QString &m, const QString &s, const QString &marker);
    kh::ClickLabel *gridLabel(int weekday) const;

    std::unique_ptr<OptionsSandbox> m_box;
    MainWindow *m_mainWindow = nullptr;
    // Made as the main window's load makes its own, without the rest of
    // the start-up (the playlist question).
    OptionsDialog *m_dialog = nullptr;
};

void TestOptionsDialog::init()
{
    m_box.reset(new OptionsSandbox);
    // Fixes "now" on a Monday at 9:00, so today is Monday and the engine's wake time comes from
    // the "mon" entry.
    kh::Clock::setNow(QDateTime(kMonday, QTime(9, 0)));
}

void TestOptionsDialog::cleanup()
{
    // The dialog reaches back into the main window; it goes first.
    delete m_dialog;
    // Nulled so a later cleanup or helper never touches a deleted dialog.
    m_dialog = nullptr;
    delete m_mainWindow;
    m_mainWindow = nullptr;
    m_box.reset();
}

void TestOptionsDialog::makeWindows()
{
    m_mainWindow = new MainWindow;
    // As the main window's load does: the week first, then the dialog.
    m_mainWindow->alarmEngine()->week()->start();
    // Parented to the main window, but deleted explicitly first in cleanup().
    m_dialog = new OptionsDialog(m_mainWindow);
}

void TestOptionsDialog::setFields(const QString &h, const QString &m, const QString &s, const QString &marker)
{
    child<QComboBox>("hourBox")->setEditText(h);
    child<QComboBox>("minuteBox")->setEditText(m);
    child<QComboBox>("secondBox")->setEditText(s);
    child<QComboBox>("markerBox")->setEditText(marker);
}

kh::ClickLabel *TestOptionsDialog::gridLabel(int weekday) const
{
    const char *names[7] = {"sundayValue", "mondayValue", "tuesdayValue", "wednesdayValue",
                            "thursdayValue", "fridayValue", "saturdayValue"};
    // weekday is 1-based from Sunday, so gridLabel(4) reads names[3], "wednesdayValue"; the lookup
    // is limited to the main window's direct children.
    return m_mainWindow->findChild<kh::ClickLabel *>(QLatin1String(names[weekday - 1]), Qt::FindDirectChildrenOnly);
}

void TestOptionsDialog::firstShowing()
{
    // "Fadein" holds "0", yet the fade box starts ticked.
    AlarmSettings::storeFade(QStringLiteral("0"));
    makeWindows();
    // The dialog is created hidden; only show() displays it.
    QVERIFY(!dialog()->isVisible());
    dialog()->show();
    QCOMPARE(dialog()->windowTitle(), QStringLiteral("Alarm Clock Options..."));
    // Opens on Sunday even though "now" is a Monday.
    QCOMPARE(child<QLabel>("dayTitle")->text(), QStringLiteral("Sunday"));
    QCOMPARE(child<QLabel>("setTimeLabel")->text(), QStringLiteral("Current Set Time"));
    // The selected day's tile uses (128, 128, 255) and every other tile (192, 192, 255).
    QCOMPARE(child<QWidget>("sundayTile")->palette().color(QPalette::Window), QColor(128, 128, 255));
    for (int i = 1; i < 7; ++i)
        QCOMPARE(child<QWidget>(kPictures[i])->palette().color(QPalette::Window), QColor(192, 192, 255));
    // The starting fields read 12:00:00 AM although nothing is stored for Sunday.
    QCOMPARE(child<QComboBox>("hourBox")->currentText(), QStringLiteral("12"));
    QCOMPARE(child<QComboBox>("minuteBox")->currentText(), QStringLiteral("00"));
    QCOMPARE(child<QComboBox>("secondBox")->currentText(), QStringLiteral("00"));
    QCOMPARE(child<QComboBox>("markerBox")->currentText(), QStringLiteral("AM"));
    QVERIFY(!child<QCheckBox>("dayEnabled")->isChecked());
    QVERIFY(child<QCheckBox>("fadeEnabled")->isChecked());
    QCOMPARE(child<QCheckBox>("fadeEnabled")->text(), QStringLiteral("Enable Volume Fading?"));
    QCOMPARE(child<QPushButton>("applyButton")->text(), QStringLiteral("Apply Changes"));
    QCOMPARE(dialog()->size(), QSize(447, 326));
    // Nothing was written by merely opening.
    QCOMPARE(AlarmSettings::readDay(QStringLiteral("sun")), QString());
    QCOMPARE(AlarmSettings::readFade(), QStringLiteral("0"));
}

void TestOptionsDialog::fieldListsAsDesigned()
{
    makeWindows();
    // Collects the list items only; the edit text is not included.
    auto entries = [](QComboBox *c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    };
    const QStringList hours = entries(child<QComboBox>("hourBox"));
    QCOMPARE(hours.size(), 12);
    QCOMPARE(hours.first(), QStringLiteral("1"));
    QCOMPARE(hours.last(), QStringLiteral("12"));
    for (const char *name : {"minuteBox", "secondBox"}) {
        const QStringList list = entries(child<QComboBox>(name));
        // Minutes and seconds list 01–59, 59 entries, with no "00". The "00" shown at first is
        // edit text, which is what currentText returns for an editable combo.
        QCOMPARE(list.size(), 59);
        QCOMPARE(list.first(), QStringLiteral("01"));
        QCOMPARE(list.last(), QStringLiteral("59"));
        QVERIFY(!list.contains(QStringLiteral("00")));
    }
    QCOMPARE(entries(child<QComboBox>("markerBox")), QStringList({QStringLiteral("AM"), QStringLiteral("PM")}));
    // Every field is editable, which lets typed values outside the lists, such as "00" or "13",
    // reach Apply.
    for (const char *name : {"hourBox", "minuteBox", "secondBox", "markerBox"})
        QVERIFY(child<QComboBox>(name)->isEditable());
}

void TestOptionsDialog::loadHandsTodayAndTheGridToTheMainWindow()
{
    // Four kinds of stored text: a normal time, the "0" that marks a disabled day, a hand-written
    // time without padding, and (Thursday to Saturday) nothing at all.
    AlarmSettings::storeDay(QStringLiteral("sun"), QStringLiteral("9:00:00 AM"));
    AlarmSettings::storeDay(QStringLiteral("mon"), QStringLiteral("6:30:00 AM"));
    AlarmSettings::storeDay(QStringLiteral("tue"), QStringLiteral("0"));
    AlarmSettings::storeDay(QStringLiteral("wen"), QStringLiteral("7:5:00 AM"));
    makeWindows();
    QCOMPARE(week()->dayValue(2), QStringLiteral("6:30:00 AM"));
    // Today is Monday, so the engine takes Monday's value at load time.
    QCOMPARE(m_mainWindow->alarmEngine()->wakeTime(), QStringLiteral("6:30:00 AM"));
    QCOMPARE(gridLabel(1)->text(), QStringLiteral("9:00:00 AM"));
    QCOMPARE(gridLabel(2)->text(), QStringLiteral("6:30:00 AM"));
    // The stored "0" appears in the grid as the word "Disabled".
    QCOMPARE(gridLabel(3)->text(), QStringLiteral("Disabled"));
    // A hand-stored text is shown unchanged; a day never set is empty.
    QCOMPARE(gridLabel(4)->text(), QStringLiteral("7:5:00 AM"));
    for (int day = 5; day <= 7; ++day)
        QCOMPARE(gridLabel(day)->text(), QString());
}

void TestOptionsDialog::daySelection_data()
{
    // index is a 0-based Sunday-first position into dayKeys/dayNames, stored is written before the
    // windows are made (null means nothing is written), and shown is the set-time text the dialog
    // must then display.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    const QStringList names = AlarmSettings::dayNames();
    QTest::newRow("Monday with a time") << 1 << "6:30:00 AM" << "6:30:00 AM";
    // Inside the dialog a disabled day shows the raw "0", unlike the grid's "Disabled".
    QTest::newRow("Wensday disabled") << 3 << "0" << "0";
    QTest::newRow("Saturday never stored") << 6 << QString() << QString();
    QTest::newRow("Sunday again") << 0 << "10:00:00 AM" << "10:00:00 AM";
}

void TestOptionsDialog::daySelection()
{
    QFETCH(int, index);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    const QString key = AlarmSettings::dayKeys().at(index);
    // isNull, not isEmpty, tells "never stored" apart from a stored empty text.
    if (!stored.isNull())
        AlarmSettings::storeDay(key, stored);
    makeWindows();
    dialog()->show();
    // The fields and the box are changed before switching days, so it can be checked that day
    // selection leaves them as they are.
    setFields(QStringLiteral("3"), QStringLiteral("15"), QStringLiteral("45"), QStringLiteral("PM"));
    child<QCheckBox>("dayEnabled")->setChecked(true);
    // First away to another day, then a click on the day's label.
    QTest::mouseClick(child<kh::ClickLabel>(kLabels[(index + 2) % 7]), Qt::LeftButton);
    QTest::mouseClick(child<kh::ClickLabel>(kLabels[index]), Qt::LeftButton);

    QCOMPARE(child<QLabel>("dayTitle")->text(), AlarmSettings::dayNames().at(index));
    QCOMPARE(child<QLabel>("setTimeLabel")->text(), shown);
    for (int i = 0; i < 7; ++i) {
        QCOMPARE(child<QWidget>(kPictures[i])->palette().color(QPalette::Window),
                 i == index ? QColor(128, 128, 255) : QColor(192, 192, 255));
    }
    // The fields and the box stay as they were.
    QCOMPARE(child<QComboBox>("hourBox")->currentText(), QStringLiteral("3"));
    QCOMPARE(child<QComboBox>("minuteBox")->currentText(), QStringLiteral("15"));
    QCOMPARE(child<QComboBox>("secondBox")->currentText(), QStringLiteral("45"));
    QCOMPARE(child<QComboBox>("markerBox")->currentText(), QStringLiteral("PM"));
    QVERIFY(child<QCheckBox>("dayEnabled")->isChecked());
    // Selecting a day never raises a message box.
    QVERIFY(khtest::DialogAnswerer::boxes().isEmpty());
}

void TestOptionsDialog::applyShapesTheTime_data()
{
    QTest::addColumn<QString>("hour");
    QTest::addColumn<QString>("minute");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("marker");
    QTest::addColumn<QString>("stored");
    // The rows show the stored form: hour without a leading zero ("07" → 7), minute and second
    // padded to two digits ("5" → "05"), marker upper-cased; a typed "00" is accepted although it
    // is not in the list.
    QTest::newRow("fields at creation") << "12" << "00" << "00" << "AM" << "12:00:00 AM";
    QTest::newRow("picked from the lists") << "7" << "30" << "00" << "AM" << "7:30:00 AM";
    QTest::newRow("07 becomes 7") << "07" << "30" << "00" << "AM" << "7:30:00 AM";
    QTest::newRow("5 becomes 05") << "7" << "5" << "00" << "AM" << "7:05:00 AM";
    QTest::newRow("am becomes AM") << "6" << "45" << "10" << "am" << "6:45:10 AM";
    QTest::newRow("typed 00 minute") << "11" << "00" << "59" << "pm" << "11:00:59 PM";
}

void TestOptionsDialog::applyShapesTheTime()
{
    QFETCH(QString, hour);
    QFETCH(QString, minute);
    QFETCH(QString, second);
    QFETCH(QString, marker);
    QFETCH(QString, stored);
    makeWindows();
    dialog()->show();
    // Wednesday's key is "wen", its dayValue index 4 and its grid label gridLabel(4).
    QTest::mouseClick(child<kh::ClickLabel>("wednesdayLabel"), Qt::LeftButton); // "Wensday"
    setFields(hour, minute, second, marker);
    QTest::mouseClick(child<QPushButton>("applyButton"), Qt::LeftButton);

    QVERIFY(khtest::DialogAnswerer::boxes().isEmpty());
    // One Apply must update the store, the WeekTable value and its lastApplied, the dialog label
    // and the grid, all to the same text.
    QCOMPARE(AlarmSettings::readDay(QStringLiteral("wen")), stored);
    QCOMPARE(week()->dayValue(4), stored);
    QCOMPARE(week()->lastApplied(), stored);
    QCOMPARE(child<QLabel>("setTimeLabel")->text(), stored);
    QCOMPARE(gridLabel(4)->text(), stored);
    // Every other day stays null, so Apply writes only the selected day.
    for (const QString &key : AlarmSettings::dayKeys()) {
        if (key != QLatin1String("wen"))
            QCOMPARE(AlarmSettings::readDay(key), QString());
    }
}

void TestOptionsDialog::typedFieldsAreTakenAsTyped_data()
{
    QTest::addColumn<QString>("hour");
    QTest::addColumn<QString>("minute");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("marker");
    QTest::addColumn<QString>("stored");
    // Each typed text is the start of longer list entries ("5" of "50".."59",
    // "0" of "01"); what was typed is what counts, not a guess from the list.
    QTest::newRow("one-digit minute and second") << "7" << "5" << "3" << "PM" << "7:05:03 PM";
    QTest::newRow("zero minute and second") << "6" << "0" << "0" << "am" << "6:00:00 AM";
    QTest::newRow("hour 1, marker p is not PM") << "1" << "15" << "4" << "p" << "refused";
}

void TestOptionsDialog::typedFieldsAreTakenAsTyped()
{
    QFETCH(QString, hour);
    QFETCH(QString, minute);
    QFETCH(QString, second);
    QFETCH(QString, marker);
    QFETCH(QString, stored);
    makeWindows();
    dialog()->show();
    // Waits for a real exposed window so the key clicks reach the focused line edits.
    QVERIFY(QTest::qWaitForWindowExposed(dialog()));
    QTest::mouseClick(child<kh::ClickLabel>("mondayLabel"), Qt::LeftButton); // Monday
    const QList<QPair<const char *, QString>> typing = {
        {"hourBox", hour}, {"minuteBox", minute}, {"secondBox", second}, {"markerBox", marker}};
    for (const auto &field : typing) {
        QComboBox *combo = child<QComboBox>(field.first);
        combo->setFocus();
        // Selecting everything first makes the typed characters replace the starting text.
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), field.second);
        // The edit text must equal exactly what was typed, so no completion from the list has
        // extended "5" to "50" or similar.
        QCOMPARE(combo->currentText(), field.second);
    }
    QTest::mouseClick(child<QPushButton>("applyButton"), Qt::LeftButton);
    if (stored == QLatin1String("refused")) {
        // A refusal shows exactly one box and writes nothing for Monday.
        QCOMPARE(khtest::DialogAnswerer::boxes().size(), 1);
        QCOMPARE(AlarmSettings::readDay(QStringLiteral("mon")), QString());
    } else {
        QVERIFY(khtest::DialogAnswerer::boxes().isEmpty());
        QCOMPARE(AlarmSettings::readDay(QStringLiteral("mon")), stored);
    }
}

void TestOptionsDialog::applyRefusesATimeThatCannotExist_data()
{
    QTest::addColumn<QString>("hour");
    QTest::addColumn<QString>("minute");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("marker");
    // named is what the message must quote: the offending text in quotes, or the word "hour" when
    // the hour is empty.
    QTest::addColumn<QString>("named");
    QTest::newRow("hour 13") << "13" << "00" << "00" << "AM" << "\"13\"";
    QTest::newRow("hour 0") << "0" << "30" << "00" << "PM" << "\"0\"";
    QTest::newRow("hour empty") << "" << "30" << "00" << "AM" << "hour";
    QTest::newRow("minute 60") << "7" << "60" << "00" << "AM" << "\"60\"";
    QTest::newRow("second 99") << "7" << "30" << "99" << "AM" << "\"99\"";
    QTest::newRow("minute letters") << "7" << "3o" << "00" << "AM" << "\"3o\"";
    QTest::newRow("marker XM") << "7" << "30" << "00" << "XM" << "\"XM\"";
}

void TestOptionsDialog::applyRefusesATimeThatCannotExist()
{
    QFETCH(QString, hour);
    QFETCH(QString, minute);
    QFETCH(QString, second);
    QFETCH(QString, marker);
    QFETCH(QString, named);
    // Monday holds a valid time first, so the checks can show it survives the refusal.
    AlarmSettings::storeDay(QStringLiteral("mon"), QStringLiteral("6:30:00 AM"));
    makeWindows();
    dialog()->show();
    QTest::mouseClick(child<kh::ClickLabel>("mondayLabel"), Qt::LeftButton); // Monday
    setFields(hour, minute, second, marker);
    QTest::mouseClick(child<QPushButton>("applyButton"), Qt::LeftButton);

    QCOMPARE(khtest::DialogAnswerer::boxes().size(), 1);
    const khtest::DialogAnswerer::Box box = khtest::DialogAnswerer::boxes().first();
    // The refusal box uses the Exclamation icon and only an Ok button.
    QCOMPARE(box.icon, kh::MsgBox::Exclamation);
    QCOMPARE(box.buttons, kh::MsgBox::Ok);
    QVERIFY2(box.text.contains(named), qPrintable(box.text));
    QVERIFY2(box.text.contains(QStringLiteral("Nothing was changed")), qPrintable(box.text));
    // Nothing stored, nothing changed in memory or on screen.
    QCOMPARE(AlarmSettings::readDay(QStringLiteral("mon")), QStringLiteral("6:30:00 AM"));
    QCOMPARE(week()->dayValue(2), QStringLiteral("6:30:00 AM"));
    // lastApplied stays empty because nothing was applied.
    QCOMPARE(week()->lastApplied(), QString());
    QCOMPARE(child<QLabel>("setTimeLabel")->text(), QStringLiteral("6:30:00 AM"));
    QCOMPARE(m_mainWindow->alarmEngine()->wakeTime(), QStringLiteral("6:30:00 AM"));
}

void TestOptionsDialog::tickedBoxStoresDisabledWhateverTheFields()
{
    AlarmSettings::storeDay(QStringLiteral("fri"), QStringLiteral("8:00:00 AM"));
    makeWindows();
    dialog()->show();
    QTest::mouseClick(child<kh::ClickLabel>("fridayLabel"), Qt::LeftButton); // Friday
    // Every field is invalid on purpose; a ticked box must override them all.
    setFields(QStringLiteral("99"), QStringLiteral(""), QStringLiteral("x"), QStringLiteral("?"));
    // A click on the wrapped caption ticks the box as a click on the box does.
    QTest::mouseClick(child<kh::ClickLabel>("dayEnabledCaption"), Qt::LeftButton);
    QVERIFY(child<QCheckBox>("dayEnabled")->isChecked());
    QTest::mouseClick(child<QPushButton>("applyButton"), Qt::LeftButton);

    QVERIFY(khtest::DialogAnswerer::boxes().isEmpty());
    QCOMPARE(AlarmSettings::readDay(QStringLiteral("fri")), QStringLiteral("0"));
    // The dialog shows the raw "0", while the grid for Friday (gridLabel(6)) shows "Disabled".
    QCOMPARE(child<QLabel>("setTimeLabel")->text(), QStringLiteral("0"));
    QCOMPARE(gridLabel(6)->text(), QStringLiteral("Disabled"));
}

void TestOptionsDialog::applyForTodayReachesTheMainWindowAtOnce()
{
    makeWindows();
    // An empty wake time: Monday has nothing stored.
    QCOMPARE(m_mainWindow->alarmEngine()->wakeTime(), QString()); // Monday, never set
    dialog()->show();
    QTest::mouseClick(child<kh::ClickLabel>("mondayLabel"), Qt::LeftButton); // Monday
    setFields(QStringLiteral("9"), QStringLiteral("01"), QStringLiteral("00"), QStringLiteral("AM"));
    QTest::mouseClick(child<QPushButton>("applyButton"), Qt::LeftButton);
    // Monday is today, so Apply changes the engine's wake time at once with no reload.
    QCOMPARE(m_mainWindow->alarmEngine()->wakeTime(), QStringLiteral("9:01:00 AM"));
    QCOMPARE(gridLabel(2)->text(), QStringLiteral("9:01:00 AM"));

    // Ticking the box for today turns the wake time into the disabled marker "0".
    child<QCheckBox>("dayEnabled")->setChecked(true);
    QTest::mouseClick(child<QPushButton>("applyButton"), Qt::LeftButton);
    QCOMPARE(m_mainWindow->alarmEngine()->wakeTime(), QStringLiteral("0"));
    QCOMPARE(gridLabel(2)->text(), QStringLiteral("Disabled"));
}

void TestOptionsDialog::applyRereadsTheWholeWeek()
{
    makeWindows();
    // Changed behind the dialog's back: seen only after the next Apply.
    AlarmSettings::storeDay(QStringLiteral("thu"), QStringLiteral("5:00:00 AM"));
    // Still empty: the WeekTable does not watch the store between Applies.
    QCOMPARE(week()->dayValue(5), QString());
    QTest::mouseClick(child<QPushButton>("applyButton"), Qt::LeftButton); // Sunday, 12:00:00 AM
    QCOMPARE(week()->dayValue(5), QStringLiteral("5:00:00 AM"));
    // The Apply wrote Sunday (day 1) with the dialog's starting fields.
    QCOMPARE(week()->dayValue(1), QStringLiteral("12:00:00 AM"));
    QCOMPARE(gridLabel(5)->text(), QStringLiteral("5:00:00 AM"));
}

void TestOptionsDialog::applyWinsOverASectionStoredTwice()
{
    // As a hand edit or another tool leaves the file.
    QVERIFY(writeBytes(kh::SettingsStore::fileFor(AlarmSettings::app),
                       "[settings]\nmon=7:00:00 AM\n[Settings]\nmon=6:00:00 AM\ntue=8:00:00 AM\n"));
    makeWindows();
    // The value loaded for Monday is the one under "[Settings]".
    QCOMPARE(m_mainWindow->alarmEngine()->wakeTime(), QStringLiteral("6:00:00 AM"));
    dialog()->show();
    QTest::mouseClick(child<kh::ClickLabel>("mondayLabel"), Qt::LeftButton); // Monday
    setFields(QStringLiteral("9"), QStringLiteral("01"), QStringLiteral("00"), QStringLiteral("AM"));
    QTest::mouseClick(child<QPushButton>("applyButton"), Qt::LeftButton);
    QVERIFY(khtest::DialogAnswerer::boxes().isEmpty());
    QCOMPARE(week()->dayValue(2), QStringLiteral("9:01:00 AM"));
    QCOMPARE(m_mainWindow->alarmEngine()->wakeTime(), QStringLiteral("9:01:00 AM"));
    QCOMPARE(gridLabel(2)->text(), QStringLiteral("9:01:00 AM"));
    // Tuesday, found only under "[Settings]", still reads 8:00:00 AM after the Apply.
    QCOMPARE(week()->dayValue(3), QStringLiteral("8:00:00 AM"));
    const QByteArray file = readBytes(kh::SettingsStore::fileFor(AlarmSettings::app));
    // After the Apply the file keeps a single "mon=" line and one header, whatever its case.
    QCOMPARE(file.count("mon="), qsizetype(1));
    QCOMPARE(file.toLower().count("[settings]"), qsizetype(1));
}

void TestOptionsDialog::fadeBoxWritesStoreAndMainWindow()
{
    // A non-zero fade value, so it can be seen whether unticking and reticking brings it back.
    AlarmSettings::storeFade(QStringLiteral("-2000"));
    makeWindows();
    dialog()->show();
    auto *fade = child<QCheckBox>("fadeEnabled");
    // The box starts ticked, so this click unticks it: store and engine both become "0".
    fade->click();
    QCOMPARE(AlarmSettings::readFade(), QStringLiteral("0"));
    QCOMPARE(m_mainWindow->alarmEngine()->fadeStart(), QStringLiteral("0"));
    // Reticking restores "-2000" rather than a default, so the earlier non-zero value is kept.
    fade->click();
    QCOMPARE(AlarmSettings::readFade(), QStringLiteral("-2000"));
    QCOMPARE(m_mainWindow->alarmEngine()->fadeStart(), QStringLiteral("-2000"));
    // Written exactly as the key the main window reads at start-up.
    QCOMPARE(kh::SettingsStore::get(QStringLiteral("Kestrelholm Wakesong"), QStringLiteral("Settings"),
                                    QStringLiteral("Fadein")),
             QStringLiteral("-2000"));
}

void TestOptionsDialog::closingOnlyHidesAndKeepsState()
{
    makeWindows();
    dialog()->show();
    QTest::mouseClick(child<kh::ClickLabel>("thursdayLabel"), Qt::LeftButton); // Thursday
    setFields(QStringLiteral("4"), QStringLiteral("20"), QStringLiteral("00"), QStringLiteral("PM"));
    QPointer<OptionsDialog> alive(dialog());
    // close() may return false if the close is refused, or true once the dialog is hidden; either
    // way it must end up invisible.
    QVERIFY(dialog()->close() == false || !dialog()->isVisible());
    QVERIFY(!dialog()->isVisible());
    // Flushes pending deferred deletions so that a deleteLater or delete-on-close would already
    // have taken effect before the QPointer check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(alive);
    dialog()->show();
    // Reshowing keeps the selected day and the edited fields, so hiding reset nothing.
    QCOMPARE(child<QLabel>("dayTitle")->text(), QStringLiteral("Thursday"));
    QCOMPARE(child<QComboBox>("hourBox")->currentText(), QStringLiteral("4"));
    QCOMPARE(child<QComboBox>("markerBox")->currentText(), QStringLiteral("PM"));
    // The day timer keeps running while hidden.
    QVERIFY(dayTimer()->isActive());
}

void TestOptionsDialog::newDayTakesOverAfterMidnight()
{
    AlarmSettings::storeDay(QStringLiteral("sat"), QStringLiteral("10:00:00 AM"));
    AlarmSettings::storeDay(QStringLiteral("sun"), QStringLiteral("12:00:00 AM"));
    // "Now" is 100 ms before midnight, and Saturday's value is today's.
    kh::Clock::setNow(QDateTime(kSaturday, QTime(23, 59, 59, 900)));
    makeWindows();
    QCOMPARE(m_mainWindow->alarmEngine()->wakeTime(), QStringLiteral("10:00:00 AM"));
    // The timer waits for midnight, not a poll: its wait is the 100 ms left.
    QVERIFY(dayTimer()->interval() <= 200);
    // Moving the clock one millisecond past midnight makes the next due tick switch the engine to
    // Sunday's "12:00:00 AM".
    kh::Clock::setNow(QDateTime(kSaturday.addDays(1), QTime(0, 0, 0, 1)));
    QTRY_COMPARE(m_mainWindow->alarmEngine()->wakeTime(), QStringLiteral("12:00:00 AM"));
    // Then it sleeps long: at most a minute, so a changed clock is noticed.
    QTRY_VERIFY(dayTimer()->interval() > 10000);
    QVERIFY(dayTimer()->interval() <= 60000);
}

void TestOptionsDialog::aStoreThatCannotBeWrittenIsReported()
{
    AlarmSettings::storeDay(QStringLiteral("sun"), QStringLiteral("8:00:00 AM"));
    makeWindows();
    // A plain file where the store's folder should be.
    const QString blocked = m_box->file(QStringLiteral("blocked"));
    QVERIFY(writeBytes(blocked, "x"));
    // The store's folder is set beneath that file, so the folder cannot be created and every write
    // fails.
    kh::SettingsStore::setFolder(blocked + QStringLiteral("/config"));
    // The dialog still shows Sunday, so the failure message names Sunday.
    QTest::mouseClick(child<QPushButton>("applyButton"), Qt::LeftButton);
    QCOMPARE(khtest::DialogAnswerer::boxes().size(), 1);
    QVERIFY(khtest::DialogAnswerer::boxes().first().text.contains(QStringLiteral("Sunday")));
    QCOMPARE(khtest::DialogAnswerer::boxes().first().icon, kh::MsgBox::Exclamation);

    // A failed fade write raises a second box, yet the engine's fade start still becomes "0".
    child<QCheckBox>("fadeEnabled")->click();
    QCOMPARE(khtest::DialogAnswerer::boxes().size(), 2);
    QCOMPARE(m_mainWindow->alarmEngine()->fadeStart(), QStringLiteral("0"));
}

// QTEST_MAIN runs every private slot with init/cleanup around each; the data slots feed the
// matching tests row by row.
QTEST_MAIN(TestOptionsDialog)
#include "tst_OptionsDialog.moc"
