/*
 * Builds the alarm clock window in one of two builds: a single chosen song, or a playlist with a
 * fade-in. Each second Timer1 refreshes the display through STAlarm::CurTime and calls alarmCheck,
 * which compares the set time in the three lists with `shown`. On a match, fire disarms the alarm
 * and hands over to STAlarm::SoundAlarm. The PlaylistWalker's started signal then drives
 * onSounded, which runs Timer2 to grow the progress band. Timer3 raises the volume and the band's
 * height during a fade. The public members Alarm, alarmisplaying, filename, shown and firedMinute
 * are the state shared with the STAlarm and STAPlaylist modules.
 */
#include "Form1.h"

#include "Band.h"
#include "STAPlaylist.h"

#include "common/AttenuationPlayer.h"
#include "common/ClickLabel.h"
#include "common/FileDialog.h"
#include "common/DesignLabel.h"
#include "common/Layout.h"
#include "common/MsgBox.h"
#include "common/PlaylistWalker.h"
#include "common/SecondTimer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStringListModel>
#include <QTimer>

namespace dawn {

namespace {
const QString kFont = QStringLiteral("Verdana");
const QString kPreset = QStringLiteral("*.mp3");
// The classic inactive-caption colour; Qt's palette has no such role.
const QColor kInactiveCaption(191, 205, 219);
const QColor kInvalidText(Qt::red);

// Sizes and places are in design units that kh::px and kh::rectUnits convert to pixels; the
// window's inner width is 6000 units.
constexpr int kInnerWidth = 6000;
constexpr int kBellHeight = 2775;
constexpr int kChorusHeight = 6225;
constexpr int kBandTop = 1800;
constexpr int kBandWidth = 6015;
// makeLine centres each line on its unit height: y = px(height) - 5 / 2, which is px(height) - 2
// in integer arithmetic.
constexpr int kLineThicknessPx = 5;
constexpr int kFullVolume = 100;
// Each fade tick adds this many units to the band's height, capped at Band::kFullHeight, alongside
// a volume step of 1.
constexpr double kFadeBandStep = 4.95;

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, qreal points, bool bold, const QRect &place)
{
    return kh::designLabel(parent, QLatin1String(name), text, kh::designFont(kFont, points, bold), place,
                           Qt::AlignLeft | Qt::AlignTop);
}

// Editable, so any text can be typed; NoInsert keeps typed text out of the items. The preset edit
// text is shown before any items exist.
QComboBox *makeList(QWidget *parent, const char *name, const QString &text, qreal points, const QRect &place)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setFont(kh::designFont(kFont, points, true));
    list->setGeometry(place);
    list->setEditText(text);
    return list;
}

kh::ClickLabel *makeButtonLabel(QWidget *parent, const char *name, const QString &text, const QRect &place)
{
    auto *label = new kh::ClickLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(kh::designFont(kFont, 12, true));
    label->setGeometry(place);
    return label;
}

// A full-width strip in the inactive-caption colour, laid across the window at a height given in
// units.
QWidget *makeLine(QWidget *parent, const char *name, int heightUnits)
{
    auto *line = new QWidget(parent);
    line->setObjectName(QLatin1String(name));
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, kInactiveCaption);
    line->setPalette(pal);
    line->setGeometry(0, kh::px(heightUnits) - kLineThicknessPx / 2, kh::px(kInnerWidth), kLineThicknessPx);
    return line;
}

// The palette also goes to the line edit, since an editable list draws its typed text there.
void setListTextColor(QComboBox *list, const QColor &color)
{
    QPalette pal = list->palette();
    pal.setColor(QPalette::Text, color);
    pal.setColor(QPalette::ButtonText, color);
    list->setPalette(pal);
    if (list->lineEdit())
        list->lineEdit()->setPalette(pal);
}
} // namespace

// Timer1 starts last, so its first tick already finds the lists filled and, in the playlist build,
// the playlist read.
Form1::Form1(Build build, QWidget *parent)
    : QWidget(parent)
    , m_build(build)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Kestrelholm Alarm Clock 2.0 Demo"));
    resize(kh::sizeUnits(kInnerWidth, isChorus() ? kChorusHeight : kBellHeight));
    createControls();
    load();
    Timer1->start();
}

Form1::~Form1() = default;

void Form1::createControls()
{
    const QColor highlight = palette().color(QPalette::Highlight);
    const QColor buttonFace = palette().color(QPalette::Button);

    // The display labels show the current time in the highlight colour; each refresh overwrites
    // the "12" and "45" set here.
    dHour = makeLabel(this, "dHour", QStringLiteral("12"), 48, true, kh::rectUnits(0, 240, 1455, 1335));
    dHour->setAlignment(Qt::AlignRight | Qt::AlignTop);
    dMin = makeLabel(this, "dMin", QStringLiteral("45"), 24, true, kh::rectUnits(1560, 360, 1215, 615));
    dSec = makeLabel(this, "dSec", QString(), 20.25, true, kh::rectUnits(1560, 840, 1095, 495));
    for (QLabel *label : {dHour, dMin, dSec}) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, highlight);
        label->setPalette(pal);
    }

    // sSec holds AM or PM, not seconds.
    sHour = makeList(this, "sHour", QStringLiteral("12"), 48, kh::rectUnits(2640, 240, 1815, 1290));
    sMin = makeList(this, "sMin", QStringLiteral("00"), 24, kh::rectUnits(4440, 240, 1455, 690));
    sSec = makeList(this, "sSec", QStringLiteral("AM"), 24, kh::rectUnits(4440, 840, 1455, 690));
    for (QComboBox *list : {sHour, sMin, sSec}) {
        QPalette pal = list->palette();
        pal.setColor(QPalette::Base, buttonFace);
        pal.setColor(QPalette::Button, buttonFace);
        list->setPalette(pal);
        setListTextColor(list, highlight);
        // Every edit re-checks all three fields and turns the invalid ones red.
        connect(list, &QComboBox::editTextChanged, this, &Form1::showSetTimeValidity);
    }
    sHour->setAccessibleName(QStringLiteral("Alarm hour"));
    sMin->setAccessibleName(QStringLiteral("Alarm minute"));
    sSec->setAccessibleName(QStringLiteral("Alarm AM or PM"));

    Label1 = makeLabel(this, "Label1", QStringLiteral("No file Selected"), 12, false, kh::rectUnits(120, 1920, 5415, 255));
    Label2 = makeButtonLabel(this, "Label2", isChorus() ? QStringLiteral("Add Song") : QStringLiteral("Select Song"),
                             kh::rectUnits(120, 2400, 1695, 375));
    Label3 = makeButtonLabel(this, "Label3", isChorus() ? QStringLiteral("stop") : QStringLiteral("Reset"),
                             isChorus() ? kh::rectUnits(4920, 2400, 975, 375) : kh::rectUnits(2280, 2400, 975, 375));
    connect(Label2, &kh::ClickLabel::clicked, this, &Form1::Label2Click);
    connect(Label3, &kh::ClickLabel::clicked, this, &Form1::Label3Click);

    Line1 = makeLine(this, "Line1", 120);
    Line2 = makeLine(this, "Line2", 1800);
    Line3 = makeLine(this, "Line3", 2280);

    ind1 = new Band(this);
    ind1->setObjectName(QStringLiteral("ind1"));
    // In the playlist build LoadDefaults later moves the band to x = 0.
    ind1->setPlace(isChorus() ? 1680 : 0, kBandTop);
    ind1->setWidthUnits(kBandWidth);
    // The band stays hidden until a sound has started (onSounded).
    ind1->hide();
    ind1->raise();

    Timer1 = new kh::SecondTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &kh::SecondTimer::tick, this, &Form1::Timer1Tick);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1000);
    connect(Timer2, &QTimer::timeout, this, &Form1::Timer2Tick);

    Player = new kh::PercentPlayer(this);
    Player->setObjectName(QStringLiteral("Player"));

    // The single-song build plays its song through the same PlaylistWalker as a one-row list,
    // once. It returns here, so Check1, sPlaylist, Line4 and Timer3 stay null in that build; any
    // code using them must be limited to isChorus().
    if (!isChorus()) {
        m_song = new QStringListModel(this);
        m_songPosition = new QItemSelectionModel(m_song, this);
        m_walker = new kh::PlaylistWalker(&Player->engine(), m_songPosition, this);
        m_walker->setMode(kh::PlaylistWalker::Mode::Once);
        connect(m_walker, &kh::PlaylistWalker::started, this, &Form1::onSounded);
        return;
    }

    Check1 = new QCheckBox(QStringLiteral("Fade In"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setFont(kh::designFont(kFont, 12));
    Check1->setGeometry(kh::rectUnits(2520, 2400, 1935, 375));
    connect(Check1, &QCheckBox::clicked, this, &Form1::Check1Click);

    sPlaylist = new QListWidget(this);
    sPlaylist->setObjectName(QStringLiteral("sPlaylist"));
    sPlaylist->setSelectionMode(QAbstractItemView::SingleSelection);
    sPlaylist->setSortingEnabled(false);
    sPlaylist->setFont(kh::designFont(kFont, 9.75));
    sPlaylist->setGeometry(kh::rectUnits(120, 3000, 5775, 3150));
    QPalette pal = sPlaylist->palette();
    pal.setColor(QPalette::Text, highlight);
    pal.setColor(QPalette::Base, buttonFace);
    sPlaylist->setPalette(pal);
    sPlaylist->setAccessibleName(QStringLiteral("Playlist"));
    connect(sPlaylist, &QListWidget::currentRowChanged, this, &Form1::sPlaylistClick);
    // The walker follows the list widget's own selection model, so the row current in sPlaylist is
    // the walker's position.
    m_walker = new kh::PlaylistWalker(&Player->engine(), sPlaylist->selectionModel(), this);
    connect(m_walker, &kh::PlaylistWalker::started, this, &Form1::onSounded);

    Line4 = makeLine(this, "Line4", 2880);

    Timer3 = new QTimer(this);
    Timer3->setObjectName(QStringLiteral("Timer3"));
    connect(Timer3, &QTimer::timeout, this, &Form1::Timer3Tick);
}

// The playlist build reads the playlist before LoadDefaults, so that LoadDefaults can select its
// first entry. The fade starts on, with the volume at 0.
void Form1::load()
{
    if (isChorus()) {
        STAPlaylist::ReadPlaylist(*this);
        LoadDefaults();
        AlarmFade = true;
        Player->setVolume(0);
    } else {
        Alarm = true;
        ind1->setWidthUnits(0);
    }
    for (int hour = 1; hour <= 12; ++hour)
        sHour->addItem(QString::number(hour));
    for (int minute = 0; minute <= 59; ++minute)
        sMin->addItem(minute < 10 ? QLatin1Char('0') + QString::number(minute) : QString::number(minute));
    sSec->addItems({QStringLiteral("AM"), QStringLiteral("PM")});
    // Adding items to an empty list selects the first; the texts stay as preset.
    sHour->setEditText(QStringLiteral("12"));
    sMin->setEditText(QStringLiteral("00"));
    sSec->setEditText(QStringLiteral("AM"));
}

// FadeInc is the fade timer's interval in ms. At 1000 ms and a volume step of 1, a fade from 0
// reaches 100 after 100 ticks, that is 100 seconds.
void Form1::LoadDefaults()
{
    AlarmFade = true;
    FadeInc = 1000;
    Alarm = true;
    ind1->setWidthUnits(0);
    ind1->setPlace(0, kBandTop);
    // An empty playlist has no first entry; the song stays unchosen.
    if (sPlaylist->count() > 0) {
        sPlaylist->setCurrentRow(0);
        filename = sPlaylist->currentItem()->text();
    }
}

// The current texts are used, so typed text is parsed too, and an entry outside the items can
// still be valid.
STAlarm::SetTime Form1::setTime() const
{
    return STAlarm::parseSetTime(sHour->currentText(), sMin->currentText(), sSec->currentText());
}

void Form1::showSetTimeValidity()
{
    const STAlarm::SetTime set = setTime();
    const QColor highlight = palette().color(QPalette::Highlight);
    setListTextColor(sHour, set.hourValid ? highlight : kInvalidText);
    setListTextColor(sMin, set.minuteValid ? highlight : kInvalidText);
    setListTextColor(sSec, set.markerValid ? highlight : kInvalidText);
}

void Form1::Timer1Tick()
{
    // The single-song build refreshes first, so the alarm starts as soon as
    // the display shows the set minute; the playlist build keeps its order.
    if (isChorus()) {
        // Here alarmCheck sees the `shown` left by the previous tick, so this build fires one tick
        // after the display reaches the set minute.
        alarmCheck();
        STAlarm::CurTime(*this);
    } else {
        STAlarm::CurTime(*this);
        alarmCheck();
    }
}

void Form1::alarmCheck()
{
    // Before the first refresh `shown` has no valid minute, so nothing can fire. After firing,
    // Alarm stays false until Label3Click re-arms it.
    if (!Alarm || !shown.minuteStart.isValid())
        return;
    if (!setTime().matches(shown))
        return;
    // Re-armed inside the minute it fired in (Reset puts back 12:00 AM): not again.
    if (shown.minuteStart == firedMinute)
        return;
    fire();
}

void Form1::fire()
{
    // Disarming comes first, so later ticks in the same minute do not fire again while the sound
    // starts.
    Alarm = false;
    alarmisplaying = true;
    firedMinute = shown.minuteStart;
    if (isChorus() && AlarmFade) {
        Player->setVolume(0);
        // A fade timer that is already running keeps its phase and is not restarted.
        if (!Timer3->isActive())
            Timer3->start(FadeInc);
        ind1->setHeightUnits(0);
    }
    STAlarm::SoundAlarm(*this);
}

// Each second the band grows by outer width / song length, so it spans the window as the song
// ends. Example: 6000 units over a 200-second song gives 30 units a tick.
void Form1::Timer2Tick()
{
    double duration = 0;
    double growth = 0;
    // The built-in tone is no song: the band shows a song's progress only.
    if (Player->isAlarmTone() || !Player->currentMediaDuration(&duration))
        return;
    // frameGeometry includes the window frame, so the growth is measured against the outer width,
    // not the inner 6000 units.
    if (!STAlarm::bandGrowth(kh::units(frameGeometry().width()), duration, &growth))
        return;
    ind1->setWidthUnits(ind1->widthUnits() + growth);
}

void Form1::Timer3Tick()
{
    // Timer3 is left running after Reset; its ticks do nothing once alarmisplaying is false.
    if (!alarmisplaying || !AlarmFade)
        return;
    if (Player->volume() < kFullVolume)
        Player->setVolume(Player->volume() + 1);
    if (ind1->heightUnits() < Band::kFullHeight)
        ind1->setHeightUnits(qMin(Band::kFullHeight, ind1->heightUnits() + kFadeBandStep));
}

void Form1::Check1Click()
{
    // The volume is set at once: 0 to wait for a fade, or full with the fade off.
    AlarmFade = Check1->isChecked();
    Player->setVolume(AlarmFade ? 0 : kFullVolume);
}

// Picks a file, with "*.mp3" as the dialog's filter. Both builds show the file as the chosen song;
// the playlist build also appends it to sPlaylist and saves the playlist.
void Form1::Label2Click()
{
    const QString chosen = kh::FileDialog::getOpenFileName(this, kPreset);
    // A cancelled dialog keeps the song chosen before and adds nothing.
    if (chosen.isEmpty())
        return;
    // "playlist.dat" holds one path per line: such a name would come back as
    // two broken entries and the song would be lost.
    if (isChorus() && (chosen.contains(QLatin1Char('\n')) || chosen.contains(QLatin1Char('\r')))) {
        kh::MsgBox::show(this,
                         QStringLiteral("The song \"%1\" cannot be added: its name holds a line break, "
                                        "and the playlist keeps one song per line.")
                             .arg(chosen),
                         QString(), kh::MsgBox::Exclamation);
        return;
    }
    filename = chosen;
    Label1->setText(STAlarm::shortPath(filename));
    if (!isChorus())
        return;
    sPlaylist->addItem(filename);
    STAPlaylist::WritePlaylist(*this);
}

// Puts the lists back to 12:00 AM and re-arms the alarm, then stops any sound and empties the
// progress band.
void Form1::Label3Click()
{
    sHour->setEditText(QStringLiteral("12"));
    sMin->setEditText(QStringLiteral("00"));
    sSec->setEditText(QStringLiteral("AM"));
    Alarm = true;
    // Ends the sounding, so neither the next entry nor the alarm tone follows.
    alarmisplaying = false;
    m_walker->stop();
    Player->close();
    Timer2->stop();
    ind1->setWidthUnits(0);
}

// Runs on each change of the current row. The row may have no item (for example, an emptied list),
// and then the chosen song is left as it was.
void Form1::sPlaylistClick()
{
    if (!sPlaylist->currentItem())
        return;
    filename = sPlaylist->currentItem()->text();
    Label1->setText(STAlarm::shortPath(filename));
}

// In the single-song build the one-row list is refilled on each call, so the latest chosen file is
// the one played.
void Form1::startSounding()
{
    if (isChorus()) {
        m_walker->start(sPlaylist->currentRow());
        return;
    }
    m_song->setStringList({filename});
    m_walker->start(0);
}

// Runs on each walker start, so in the playlist build every new entry restarts Timer2 and the band
// keeps showing.
void Form1::onSounded()
{
    Timer2->start();
    ind1->show();
    emit alarmSounded();
}

} // namespace dawn
