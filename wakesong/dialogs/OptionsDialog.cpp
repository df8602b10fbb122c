// SPDX-License-Identifier: GPL-3.0-or-later
#include "OptionsDialog.h"

#include "MainWindowLink.h"
#include "wakesong/engine/AlarmEngine.h"
#include "wakesong/engine/AlarmSettings.h"
#include "wakesong/engine/WeekTable.h"
#include "WakeTime.h"

#include "common/widgets/ClickLabel.h"
#include "common/widgets/Layout.h"
#include "common/widgets/MsgBox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace wakesong {

namespace {

// The selected day's tile is a darker shade than the other six.
const QColor kSelectedDay(128, 128, 255);
const QColor kOtherDay(192, 192, 255);

QFont sansBold(qreal points)
{
    return kh::designFont(QStringLiteral("MS Sans Serif"), points, true);
}

void fillBackground(QWidget *w, const QColor &color)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, color);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// Makes an editable combo at the fixed row y = 104. NoInsert keeps typed text out of the item
// list. If the starting text is not among the items, the index becomes -1, but setEditText still
// shows the text; "00" in the minute and second boxes is such a case.
QComboBox *timeField(QWidget *parent, const char *name, int x, int width, const QStringList &items,
                     const QString &text)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // Typed text is taken as typed: inline completion would turn a typed
    // minute "5" into "50" and store a different wake time.
    combo->setCompleter(nullptr);
    combo->addItems(items);
    combo->setCurrentIndex(items.indexOf(text));
    combo->setEditText(text);
    combo->setGeometry(x, 104, width, 21);
    return combo;
}

// Zero-pads each number to the given width. numbers(1, 59, 2) gives "01" to "59", and numbers(1,
// 12, 1) gives "1" to "12". If from is greater than to, the list is empty.
QStringList numbers(int from, int to, int width)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QStringLiteral("%1").arg(i, width, 10, QLatin1Char('0'));
    return out;
}

} // namespace

OptionsDialog::OptionsDialog(MainWindowLink *mainWindow)
    : QDialog(mainWindow->mainWindow(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                         | Qt::MSWindowsFixedSizeDialogHint)
    , m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("OptionsDialog"));
    setWindowTitle(QStringLiteral("Alarm Clock Options..."));
    setFixedSize(447, 326);
    setFont(kh::designFont(QStringLiteral("MS Sans Serif"), 8.25));

    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabs"));
    tabs->setGeometry(8, 0, 433, 273);
    auto *timing = new QWidget;
    auto *other = new QWidget;
    tabs->addTab(timing, QStringLiteral("Timing settings"));
    tabs->addTab(other, QStringLiteral("Other Settings..."));
    // The page sits below the tab bar, so positions designed in dialog coordinates are shifted by
    // this origin to land inside the page.
    const QPoint origin(2, tabs->tabBar()->sizeHint().height() + 2);
    buildTimingPage(timing, origin);
    // The fade box starts ticked whatever is stored.
    buildOtherPage(other, origin);
    // The engine reports a day it could not store, and the dialog shows the message.
    connect(m_mainWindow->alarmEngine(), &AlarmEngine::dayNotSaved, this, &OptionsDialog::dayNotSaved);
}

void OptionsDialog::buildTimingPage(QWidget *page, const QPoint &origin)
{
    auto *frame = new QGroupBox(QStringLiteral("Days of the week..."), page);
    frame->setObjectName(QStringLiteral("dayStrip"));
    frame->setGeometry(QRect(QPoint(8, 40) - origin, QSize(409, 209)));

    // Both name tables must follow the order of AlarmSettings::dayNames(), since one index serves
    // all three.
    const char *pictures[7] = {"sundayTile", "mondayTile", "tuesdayTile", "wednesdayTile", "thursdayTile", "fridayTile", "saturdayTile"};
    const char *labels[7] = {"sundayLabel", "mondayLabel", "tuesdayLabel", "wednesdayLabel", "thursdayLabel", "fridayLabel", "saturdayLabel"};
    for (int i = 0; i < 7; ++i) {
        const QString name = AlarmSettings::dayNames().at(i);
        auto *picture = new QWidget(frame);
        picture->setObjectName(QLatin1String(pictures[i]));
        // Tiles are 25 high but only 24 apart, so neighbours overlap by one pixel.
        picture->setGeometry(264, 24 + 24 * i, 129, 25);
        fillBackground(picture, i == 0 ? kSelectedDay : kOtherDay);
        // The label fills its picture box, so a click anywhere on the
        // button reaches the one handler of the pair.
        auto *label = new kh::ClickLabel(name, picture);
        label->setObjectName(QLatin1String(labels[i]));
        label->setGeometry(0, 0, 129, 25);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(sansBold(12));
        label->setTextColor(Qt::black);
        // The day name is captured by value, so each tile selects its own day.
        connect(label, &kh::ClickLabel::clicked, this, [this, name] { selectDay(name); });
        m_dayPictures[i] = picture;
        m_dayLabels[i] = label;
    }

    auto *panel = new QWidget(frame);
    panel->setObjectName(QStringLiteral("dayPanel"));
    panel->setGeometry(8, 24, 249, 169);
    fillBackground(panel, Qt::white);

    dayTitleBar = new QWidget(panel);
    dayTitleBar->setObjectName(QStringLiteral("dayTitleBar"));
    dayTitleBar->setGeometry(0, 0, 249, 25);
    fillBackground(dayTitleBar, kOtherDay);
    // The title starts on the first day, but the set-time label shows only a placeholder until
    // selectDay reads a stored value.
    dayTitle = new QLabel(QStringLiteral("Sunday"), dayTitleBar);
    dayTitle->setObjectName(QStringLiteral("dayTitle"));
    dayTitle->setGeometry(0, 0, 244, 25);
    dayTitle->setAlignment(Qt::AlignCenter);
    dayTitle->setFont(sansBold(9.75));
    auto *edge = new QWidget(dayTitleBar);
    edge->setObjectName(QStringLiteral("dayTitleEdge"));
    edge->setGeometry(244, 0, 5, 25);
    fillBackground(edge, kSelectedDay);

    // The caption wraps over two lines, which a check box cannot do itself:
    // the box carries the caption for keyboard and screen readers, a
    // wrapped label beside it shows it and passes clicks on.
    const QString caption = QStringLiteral("Check if the alarm should go off on this day.");
    dayEnabled = new QCheckBox(panel);
    dayEnabled->setObjectName(QStringLiteral("dayEnabled"));
    dayEnabled->setAccessibleName(caption);
    dayEnabled->setGeometry(8, 32, 20, 33);
    auto *checkCaption = new kh::ClickLabel(caption, panel);
    checkCaption->setObjectName(QStringLiteral("dayEnabledCaption"));
    checkCaption->setFocusPolicy(Qt::NoFocus);
    checkCaption->setGeometry(28, 32, 213, 33);
    checkCaption->setFont(sansBold(9.75));
    checkCaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    checkCaption->setTextColor(Qt::black);
    // QCheckBox::click toggles the box and emits clicked as if the box itself had been pressed.
    connect(checkCaption, &kh::ClickLabel::clicked, dayEnabled, &QCheckBox::click);

    auto *separator = new QFrame(panel);
    separator->setObjectName(QStringLiteral("timeSeparator"));
    separator->setGeometry(8, 64, 233, 9);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    auto *timeCaption = new QLabel(QStringLiteral("Alarm Time:"), panel);
    timeCaption->setObjectName(QStringLiteral("timeCaption"));
    timeCaption->setGeometry(8, 80, 120, 17);
    timeCaption->setFont(sansBold(9.75));
    setTimeLabel = new QLabel(QStringLiteral("Current Set Time"), panel);
    setTimeLabel->setObjectName(QStringLiteral("setTimeLabel"));
    setTimeLabel->setGeometry(128, 80, 113, 17);
    setTimeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Hours are unpadded, while minutes and seconds are two digits wide.
    hourBox = timeField(panel, "hourBox", 16, 41, numbers(1, 12, 1), QStringLiteral("12"));
    minuteBox = timeField(panel, "minuteBox", 80, 41, numbers(1, 59, 2), QStringLiteral("00"));
    secondBox = timeField(panel, "secondBox", 144, 41, numbers(1, 59, 2), QStringLiteral("00"));
    markerBox = timeField(panel, "markerBox", 192, 49, {QStringLiteral("AM"), QStringLiteral("PM")}, QStringLiteral("AM"));
    hourBox->setAccessibleName(QStringLiteral("Hour"));
    minuteBox->setAccessibleName(QStringLiteral("Minute"));
    secondBox->setAccessibleName(QStringLiteral("Second"));
    markerBox->setAccessibleName(QStringLiteral("AM or PM"));
    for (const int x : {64, 128}) {
        auto *colon = new QLabel(QStringLiteral(":"), panel);
        colon->setGeometry(x, 96, 16, 29);
        colon->setAlignment(Qt::AlignCenter);
        colon->setFont(sansBold(18));
    }

    applyButton = new QPushButton(QStringLiteral("Apply Changes"), panel);
    applyButton->setObjectName(QStringLiteral("applyButton"));
    applyButton->setGeometry(128, 136, 113, 25);
    // Keeps Apply from becoming the dialog's default button when it takes focus, so Enter does not
    // press it through that route.
    applyButton->setAutoDefault(false);
    connect(applyButton, &QPushButton::clicked, this, &OptionsDialog::applyChanges);
}

void OptionsDialog::buildOtherPage(QWidget *page, const QPoint &origin)
{
    auto *frame = new QGroupBox(QStringLiteral("Volume Fading..."), page);
    frame->setObjectName(QStringLiteral("fadeFrame"));
    frame->setGeometry(QRect(QPoint(8, 32) - origin, QSize(417, 209)));

    auto *about = new QLabel(QStringLiteral("If volume fading is enabled, the volume of the media file will fade in "
                                            "after a short period of time. it makes the alarm clock easier to wake "
                                            "up too."),
                             frame);
    about->setObjectName(QStringLiteral("fadeAbout"));
    about->setGeometry(32, 40, 369, 41);
    about->setWordWrap(true);

    fadeEnabled = new QCheckBox(QStringLiteral("Enable Volume Fading?"), frame);
    fadeEnabled->setObjectName(QStringLiteral("fadeEnabled"));
    // Wider than designed where this system's font needs it, never clipped.
    fadeEnabled->setGeometry(144, 80, qMax(137, fadeEnabled->sizeHint().width()), 17);
    fadeEnabled->setChecked(true);
    // The setChecked above emits no clicked signal, so building the page stores no fade level;
    // only a user click does.
    connect(fadeEnabled, &QCheckBox::clicked, this, &OptionsDialog::fadeClicked);

    auto *invite = new QLabel(QStringLiteral("Missing an option? Tell us at wakesong@kestrelholm.example"), page);
    invite->setObjectName(QStringLiteral("fadeInvite"));
    invite->setGeometry(QRect(QPoint(56, 248) - origin, QSize(369, 17)));
}

void OptionsDialog::selectDay(const QString &dayName)
{
    // Names not in the list are ignored. The weekday number used with the week table is index + 1.
    const int chosen = AlarmSettings::dayNames().indexOf(dayName);
    if (chosen < 0)
        return;
    // All seven tiles are recoloured, so exactly one shows as selected.
    for (int i = 0; i < 7; ++i)
        fillBackground(m_dayPictures[i], i == chosen ? kSelectedDay : kOtherDay);
    dayTitle->setText(dayName);
    setTimeLabel->setText(m_mainWindow->alarmEngine()->week()->dayValue(chosen + 1));
}

void OptionsDialog::applyChanges()
{
    // Filled either with "0" for an off day or with the text WakeTime::compose builds from the
    // four fields.
    QString composed;
    if (dayEnabled->isChecked()) {
        // Ticked means the day is switched off, whatever the fields hold.
        composed = QStringLiteral("0");
    } else {
        QString problem;
        // The fields' raw texts are passed on as typed. On failure the message carries the reason,
        // and the day is left as it was.
        if (!WakeTime::compose(hourBox->currentText(), minuteBox->currentText(), secondBox->currentText(),
                               markerBox->currentText(), &composed, &problem)) {
            kh::MsgBox::show(this, QStringLiteral("This alarm time cannot be set. %1\n\nNothing was changed.").arg(problem),
                             QString(), kh::MsgBox::Exclamation, kh::MsgBox::Ok);
            return;
        }
    }
    AlarmEngine *engine = m_mainWindow->alarmEngine();
    // The target day is taken from the title, which is the day last chosen with selectDay.
    engine->applyDay(AlarmSettings::dayNames().indexOf(dayTitle->text()) + 1, composed);
    // Shows the week table's own record of the last applied value, not the text composed here.
    setTimeLabel->setText(engine->week()->lastApplied());
}

void OptionsDialog::dayNotSaved(int weekday)
{
    // value() yields an empty string for a weekday outside 1 to 7, so the message still shows,
    // without a day name.
    const QString day = AlarmSettings::dayNames().value(weekday - 1);
    kh::MsgBox::show(this, QStringLiteral("The alarm time for %1 could not be saved.").arg(day), QString(),
                     kh::MsgBox::Exclamation, kh::MsgBox::Ok);
}

void OptionsDialog::fadeClicked(bool ticked)
{
    // Ticked starts the fade at -2000 (200 steps of 10 up to 0); unticked plays at full volume
    // from the start.
    const QString level = ticked ? QStringLiteral("-2000") : QStringLiteral("0");
    // The running alarm follows the box even when the store cannot keep it.
    if (!m_mainWindow->alarmEngine()->applyFade(level)) {
        kh::MsgBox::show(this, QStringLiteral("The volume fading setting could not be saved; it holds until Wakesong ends."),
                         QString(), kh::MsgBox::Exclamation, kh::MsgBox::Ok);
    }
}

void OptionsDialog::closeEvent(QCloseEvent *event)
{
    // The chosen day and the fields stay as the user left them: it only hides.
    event->ignore();
    // The dialog is hidden, not destroyed, so reopening it shows the same state.
    hide();
}

} // namespace wakesong
