/*
 * Builds and runs the alarm clock's main window and connects it to the AlarmEngine it creates. The
 * window holds click areas, the clock label, the fade bar, the current-file box and the week grid,
 * all laid out in design units, plus the tray icon and both menus. The engine's signals drive the
 * display: each tick redraws the clock text. When the alarm starts sounding, the clock turns green
 * and the silencer and fade bar appear; silencing switches the display back. load() must follow
 * construction: it reads the fade level and playlist before starting the clock. Closing only hides
 * the window; only the confirmed exit ends the program.
 */
#include "Form1.h"

#include "AlarmEngine.h"
#include "AlarmMenus.h"
#include "Artwork.h"
#include "WeekGrid.h"

#include "alarm/options/AlarmSettings.h"
#include "alarm/options/Form2.h"
#include "alarm/options/Form5.h"
#include "alarm/options/Form6.h"
#include "alarm/options/FrmAbout.h"

#include "common/AttenuationPlayer.h"
#include "common/Autostart.h"
#include "common/ClickLabel.h"
#include "common/Clock.h"
#include "common/DesignLabel.h"
#include "common/Layout.h"
#include "common/MsgBox.h"
#include "common/ProgramFolder.h"
#include "common/TrayIcon.h"
#include "common/WakeWatch.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>

namespace wakesong {

namespace {
const QColor kClockBlack(0, 0, 0);
const QColor kClockWhite(255, 255, 255);
const QColor kClockGreen(0, 192, 0);
// The tray tip is this prefix followed by the engine's wake text, unless a missed alarm is being
// reported.
const QString kTipPrefix = QStringLiteral("Wakesong - Alarm set to ");

// Creates a textless clickable label with the given object name, tooltip and geometry; the caller
// connects its clicks.
kh::ClickLabel *clickArea(QWidget *parent, const char *name, const QString &tip, const QRect &place)
{
    auto *area = new kh::ClickLabel(parent);
    area->setObjectName(QLatin1String(name));
    area->setToolTip(tip);
    area->setGeometry(place);
    return area;
}

// Wraps kh::designLabel with an empty object name; callers that need a name set it afterwards.
QLabel *staticLabel(QWidget *parent, const QString &text, const QRect &place, const QFont &font,
                    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    return kh::designLabel(parent, QString(), text, font, place, align);
}
} // namespace

// The order matters: showIdleDisplay needs the labels and m_menus to exist already, and the engine
// needs List1 for its selection model.
Form1::Form1(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("Form1"));
    buildWindow();
    buildMenus();
    buildTray();
    showIdleDisplay(kClockBlack);
    // The engine walks the hidden List1 through its selection model, so each move to another entry
    // reaches Text1 through followSelection.
    engine = new AlarmEngine(List1->selectionModel(), this);
    MediaPlayer1 = engine->MediaPlayer1;
    connect(engine, &AlarmEngine::ticked, this, &Form1::showClock);
    connect(engine, &AlarmEngine::wakeupChanged, this, &Form1::updateTrayTip);
    connect(engine, &AlarmEngine::soundingStarted, this, &Form1::showSoundingDisplay);
    // Silenced from elsewhere than this window: the clock goes black.
    connect(engine, &AlarmEngine::soundingStopped, this, [this] {
        // Label4 still visible means this window shows the sounding state; silencing from here
        // hides it first.
        if (!Label4->isHidden())
            showIdleDisplay(kClockBlack);
    });
    connect(engine, &AlarmEngine::volumeChanged, this, &Form1::showVolume);
    // No tray, no window in sight: the notification's "Stop" silences as the
    // tray menu's item does.
    connect(engine, &AlarmEngine::stopRequested, this, [this] { shutUp(kClockWhite); });
    // An alarm that cannot be heard is to be seen.
    connect(engine, &AlarmEngine::soundlessAlarm, this, &Form1::showFullScreenClock);
    // The report joins the kh helpers' summary and body with a dash and is kept in m_missed, which
    // updateTrayTip prefers over the wake time.
    connect(engine, &AlarmEngine::alarmMissed, this, [this](const QString &wakeText, const QDateTime &noticed) {
        m_missed = kh::missedAlarmSummary() + QStringLiteral(" - ") + kh::missedAlarmBody(wakeText, noticed);
        updateTrayTip();
    });
    // Before load() creates the options dialog, form6 is null and the day change is dropped.
    connect(engine, &AlarmEngine::dayChanged, this, [this] {
        if (form6)
            form6->dayTick();
    });
}

Form1::~Form1()
{
    // The options dialog reaches back into this window; it goes first.
    delete form6;
    // Nulled so anything reached during the rest of destruction finds no dialog, as the checks on
    // form6 expect.
    form6 = nullptr;
}

void Form1::buildWindow()
{
    setWindowTitle(QStringLiteral("Wakesong 1.0 - Kestrelholm Software Div."));
    // Every size and place below is given in the units that kh::sizeUnits and kh::rectUnits take.
    setFixedSize(kh::sizeUnits(6540, 4185));
    // Rendered once at the fixed window size; paintEvent draws it unscaled at the origin.
    m_background = Artwork::background(size());
    QPalette pal = palette();
    // The black window colour shows wherever the background picture is missing, since Artwork
    // returns a null pixmap for an unreadable resource.
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);

    Image1 = clickArea(this, "Image1", QStringLiteral("Edit Playlist"), kh::rectUnits(120, 120, 1905, 465));
    Image2 = clickArea(this, "Image2", QStringLiteral("Options"), kh::rectUnits(60, 600, 1980, 405));
    Image4 = clickArea(this, "Image4", QStringLiteral("Full Screen Clock"), kh::rectUnits(120, 1080, 1935, 495));
    Image3 = clickArea(this, "Image3", QStringLiteral("About Wakesong"), kh::rectUnits(120, 1560, 1935, 360));
    connect(Image1, &kh::ClickLabel::clicked, this, &Form1::showEditor);
    connect(Image2, &kh::ClickLabel::clicked, this, &Form1::showOptions);
    connect(Image4, &kh::ClickLabel::clicked, this, &Form1::showFullScreenClock);
    connect(Image3, &kh::ClickLabel::clicked, this, &Form1::showAbout);

    Label1 = staticLabel(this, QStringLiteral("12:00:00 AM"), kh::rectUnits(2280, 240, 4275, 1020),
                         kh::designFont(QStringLiteral("Arial"), 36), Qt::AlignHCenter | Qt::AlignTop);
    Label1->setObjectName(QStringLiteral("Label1"));
    kh::setTextColour(Label1, kClockBlack);

    Label2 = staticLabel(this, QStringLiteral("Current Fade:"), kh::rectUnits(2400, 960, 1575, 255),
                         kh::designFont(QStringLiteral("Arial"), 9.75, true), Qt::AlignRight | Qt::AlignVCenter);
    Label2->setObjectName(QStringLiteral("Label2"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(kh::rectUnits(4080, 960, 2415, 255));
    // The range is the volume shifted by 2000: showVolume maps -2000 to an empty bar and 0 to a
    // full one, so -600 shows as 1400 of 2000.
    ProgressBar1->setRange(0, 2000);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    // Filtered so that a press on the bar shows the player's exact volume; see eventFilter.
    ProgressBar1->installEventFilter(this);

    Label5 = new kh::ClickLabel(
        QStringLiteral("If you exit out of this window, the alarm clock will still work. to exit, right click on "
                       "the system tray icon and select exit."),
        this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setGeometry(kh::rectUnits(2400, 1080, 4020, 750));
    Label5->setFont(kh::designFont(QStringLiteral("Arial"), 9.75));
    Label5->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label5->setTextColor(QColor(128, 0, 0));
    // The hint text is clickable too and opens the same About window as Image3.
    connect(Label5, &kh::ClickLabel::clicked, this, &Form1::showAbout);

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(kh::rectUnits(2520, 1440, 3975, 285));
    Text1->setReadOnly(true);

    // Last of the top controls, so the silencer lies over the clock.
    Label4 = new kh::ClickLabel(QStringLiteral("CLICK TO SHUT UP!"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setGeometry(kh::rectUnits(2520, 480, 4005, 495));
    Label4->setFont(kh::designFont(QStringLiteral("Arial"), 18, true));
    Label4->setAlignment(Qt::AlignCenter);
    Label4->setTextColor(Qt::white);
    Label4->setBackgroundColor(QColor(176, 0, 0));
    // A button fills with its Button colour unless told to use Window.
    Label4->setBackgroundRole(QPalette::Window);
    // Silenced from this window, the clock stays black; the tray menu and the notification leave
    // it white.
    connect(Label4, &kh::ClickLabel::clicked, this, [this] { shutUp(kClockBlack); });

    m_grid = new WeekGrid(this);
    // These fields point at the grid's own day widgets, so other windows that fill them update the
    // grid directly.
    lsun = m_grid->lsun;
    lmon = m_grid->lmon;
    ltue = m_grid->ltue;
    lwen = m_grid->lwen;
    lthu = m_grid->lthu;
    lfri = m_grid->lfri;
    lsat = m_grid->lsat;
    // A click on a day opens the options dialog at that day; the number is 1 for Sunday.
    connect(m_grid, &WeekGrid::dayChosen, this, &Form1::showOptionsOnDay);

    QLabel *credit = staticLabel(this, QStringLiteral("Kestrelholm Software Div."), kh::rectUnits(3120, 3960, 3255, 255),
                                 kh::designFont(QStringLiteral("Verdana"), 8.25, true), Qt::AlignRight | Qt::AlignVCenter);
    kh::setTextColour(credit, Qt::white);

    wakeupbar = new kh::ClickLabel(QStringLiteral("Clock Online: Wake up time set to:"), this);
    wakeupbar->setObjectName(QStringLiteral("wakeupbar"));
    wakeupbar->setGeometry(kh::rectUnits(360, 4680, 5760, 315));
    wakeupbar->setFont(kh::designFont(QStringLiteral("Arial"), 12, true));
    wakeupbar->setAlignment(Qt::AlignCenter);
    wakeupbar->setTextColor(kClockBlack);
    connect(wakeupbar, &kh::ClickLabel::clicked, this, &Form1::showFullScreenClock);

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(kh::rectUnits(2760, 4200, 1215, 255));
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Never shown: the list only stores the playlist that the engine walks.
    List1->hide();
    // Every change of the current row, whether by the engine or otherwise, refreshes Text1 with
    // the entry now current.
    connect(List1, &QListWidget::currentRowChanged, this, &Form1::followSelection);
}

void Form1::buildMenus()
{
    m_menus = new AlarmMenus(this);
    // Copied into public fields so other windows reach the menus through this window;
    // fullScreenMenu returns mnurc.
    Mnu = m_menus->Mnu;
    mnurc = m_menus->mnurc;
    MnuExit = m_menus->MnuExit;
    connect(m_menus, &AlarmMenus::shutUpChosen, this, [this] { shutUp(kClockWhite); });
    connect(m_menus, &AlarmMenus::showChosen, this, &Form1::showMainWindow);
    connect(m_menus, &AlarmMenus::fullScreenChosen, this, &Form1::showFullScreenClock);
    connect(m_menus, &AlarmMenus::editChosen, this, &Form1::showEditor);
    connect(m_menus, &AlarmMenus::optionsChosen, this, &Form1::showOptions);
    connect(m_menus, &AlarmMenus::aboutChosen, this, &Form1::showAbout);
    connect(m_menus, &AlarmMenus::exitChosen, this, &Form1::exitWithConfirmation);
    // A static call: this window keeps no pointer to the full-screen clock.
    connect(m_menus, &AlarmMenus::exitFullScreenChosen, this, [] { Form5::unload(); });
}

void Form1::buildTray()
{
    cSysTray1 = new kh::TrayIcon(this);
    cSysTray1->setObjectName(QStringLiteral("cSysTray1"));
    cSysTray1->setIcon(Artwork::trayIcon());
    cSysTray1->setTip(QStringLiteral("Wakesong 1.0"));
    connect(cSysTray1, &kh::TrayIcon::buttonEvent, this, [this](kh::TrayIcon::Button button) {
        // Only the right button opens the tray menu, at the pointer; double clicks arrive through
        // their own signal below.
        if (button == kh::TrayIcon::RightButton)
            Mnu->popup(QCursor::pos());
    });
    connect(cSysTray1, &kh::TrayIcon::doubleClicked, this, &Form1::showMainWindow);
}

void Form1::load()
{
    // Created before startClock so that the dayChanged emitted by the first tick reaches the
    // dialog.
    form6 = new Form6(this);
    // Keeps the stored fade text for startAlarm and sets the volume to 0 before anything can
    // sound.
    engine->load(AlarmSettings::readFade());
    // Relative file names opened after this point, such as playlist entries, resolve against the
    // program's folder.
    QDir::setCurrent(kh::ProgramFolder::path());
    cSysTray1->setInTray(true);
    const bool havePlaylist = readPlaylist();

    // The clock starts only now, so an alarm due this very second finds the
    // fade level and the playlist in place and is not reset to idle; it
    // runs on while the editor below asks for a playlist.
    engine->startClock();

    if (!havePlaylist)
        askForPlaylist();

    // Without a notification area the window is the only way in.
    if (!kh::TrayIcon::available())
        showMainWindow();
}

bool Form1::readPlaylist()
{
    QStringList entries;
    // Entries are added even when the read reports failure; the result only decides whether to ask
    // for a playlist.
    const bool ok = AlarmSettings::readPlaylist(&entries);
    List1->addItems(entries);
    return ok;
}

void Form1::askForPlaylist()
{
    // The notice comes first; then the editor blocks until it is closed, and an accepted close
    // saves the playlist and refills List1.
    kh::MsgBox::show(this, QStringLiteral("It appears you do not have a playlist. Please choose on now."),
                     QStringLiteral("Error - No Playlist."), kh::MsgBox::Exclamation, kh::MsgBox::Ok);
    Form2::showModal(this);
}

void Form1::updateTrayTip()
{
    // A missed alarm is told until the next one sounds or the window is seen.
    const QString tip = m_missed.isEmpty() ? kTipPrefix + engine->wakeup : m_missed;
    // Compared first because setWakeup emits wakeupChanged even when the text is unchanged, and
    // the tray need not be updated each time.
    if (cSysTray1->tip() != tip)
        cSysTray1->setTip(tip);
}

QString Form1::clockText() const
{
    return Label1->text();
}

kh::ClickLabel *Form1::dayLabel(int weekday) const
{
    // Delegates to the grid; 1 is Sunday.
    return m_grid->day(weekday);
}

void Form1::showClock()
{
    // Emits clockTicked only after Label1 holds the new text, so listeners copying clockText() see
    // the current second.
    Label1->setText(kh::timeText(kh::Clock::time()));
    emit clockTicked();
}

void Form1::showVolume(int volume)
{
    ProgressBar1->setValue(volume + 2000);
    ProgressBar1->setToolTip(QString::number(volume));
}

void Form1::showSoundingDisplay()
{
    if (!m_missed.isEmpty()) {
        m_missed.clear();
        updateTrayTip();
    }
    m_menus->setSounding(true);
    Label5->hide();
    ProgressBar1->show();
    Text1->show();
    Label2->show();
    kh::setTextColour(Label1, kClockGreen);
    Label4->show();
}

// The inverse of showSoundingDisplay, except that the clock colour comes from the caller and a
// missed-alarm report is left in place.
void Form1::showIdleDisplay(const QColor &clockColor)
{
    m_menus->setSounding(false);
    Label5->show();
    ProgressBar1->hide();
    Text1->hide();
    Label2->hide();
    kh::setTextColour(Label1, clockColor);
    Label4->hide();
}

void Form1::shutUp(const QColor &clockColor)
{
    // The display goes idle before the engine stops, so the soundingStopped handler finds Label4
    // hidden and does not repaint the clock black over the chosen colour.
    showIdleDisplay(clockColor);
    engine->silence();
}

void Form1::followSelection()
{
    QListWidgetItem *current = List1->currentItem();
    // With no current item, such as row -1, the box is emptied.
    Text1->setText(current ? current->text() : QString());
}

void Form1::showMainWindow()
{
    if (!m_missed.isEmpty()) {
        m_missed.clear();
        updateTrayTip();
    }
    show();
    raise();
    activateWindow();
}

void Form1::showOptions()
{
    // form6 exists only after load(); until then the click does nothing.
    if (!form6)
        return;
    form6->show();
    form6->raise();
    form6->activateWindow();
}

void Form1::showOptionsOnDay(int weekday)
{
    showOptions();
    const QStringList &names = AlarmSettings::dayNames();
    // weekday 1 selects names.at(0); a day outside the names only opens the dialog.
    if (form6 && weekday >= 1 && weekday <= names.size())
        form6->selectDay(names.at(weekday - 1));
}

void Form1::showEditor()
{
    Form2::showModeless(this);
}

void Form1::showFullScreenClock()
{
    Form5::open(this);
}

void Form1::showAbout()
{
    FrmAbout::open();
}

void Form1::exitWithConfirmation()
{
    const auto answer = kh::MsgBox::show(this, QStringLiteral("Are you absolutly positive you want to exit Wakesong?"),
                                         QStringLiteral("Are you sure you want to exit?"), kh::MsgBox::Question,
                                         kh::MsgBox::YesNo);
    // A No, or a closed box, leaves the program, its autostart and the tray as they were.
    if (answer != kh::MsgBox::AnswerYes)
        return;
    kh::Autostart::thisProgram(QStringLiteral("Wakesong")).disable();
    cSysTray1->setInTray(false);
    // close() reaches closeEvent, which only hides the window; the exit call below is what ends
    // the program.
    close();
    // Ends every event loop, the menu's and the main one: nothing more runs.
    QCoreApplication::exit(0);
}

void Form1::closeEvent(QCloseEvent *event)
{
    // The alarm must keep working: closing only hides the window.
    event->ignore();
    hide();
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ProgressBar1 && event->type() == QEvent::MouseButtonPress) {
        // The press is consumed, so the bar gets no click of its own; the box shows the exact
        // level that the bar shows only as a length.
        kh::MsgBox::show(this, QString::number(MediaPlayer1->volume()), QStringLiteral("Wakesong"));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Form1::paintEvent(QPaintEvent *event)
{
    // The base paint runs first, then the background and the grid's lines are drawn over it; child
    // widgets paint on top of both.
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_background);
    WeekGrid::paintLines(painter);
}

} // namespace wakesong
