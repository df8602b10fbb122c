// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClockFace.h"

#include "common/widgets/ClickLabel.h"
#include "common/widgets/DesignLabel.h"
#include "common/widgets/Layout.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QWidget>

namespace wakesong {

// Black is the clock label's starting colour and the wake bar's text colour.
const QColor ClockFace::Black(0, 0, 0);
const QColor ClockFace::White(255, 255, 255);

namespace {
// The clock shows this colour only while the alarm sounds; see showSounding().
const QColor kClockGreen(0, 192, 0);

// A text-less clickable area placed over a region of the window; its tooltip names what a click
// does.
kh::ClickLabel *clickArea(QWidget *parent, const char *name, const QString &tip, const QRect &place)
{
    auto *area = new kh::ClickLabel(parent);
    area->setObjectName(QLatin1String(name));
    area->setToolTip(tip);
    area->setGeometry(place);
    return area;
}

// The name passed to designLabel is empty; callers that need an object name set one afterwards.
QLabel *staticLabel(QWidget *parent, const QString &text, const QRect &place, const QFont &font,
                    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    return kh::designLabel(parent, QString(), text, font, place, align);
}
} // namespace

ClockFace::ClockFace(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    setObjectName(QStringLiteral("ClockFace"));
    // Four click areas, each forwarded as its own signal; the geometry is given in design units
    // and converted by rectUnits.
    auto *editArea = clickArea(m_window, "editArea", QStringLiteral("Edit Playlist"), kh::rectUnits(120, 120, 1905, 465));
    auto *optionsArea = clickArea(m_window, "optionsArea", QStringLiteral("Options"), kh::rectUnits(60, 600, 1980, 405));
    auto *fullScreenArea = clickArea(m_window, "fullScreenArea", QStringLiteral("Full Screen Clock"), kh::rectUnits(120, 1080, 1935, 495));
    auto *aboutArea = clickArea(m_window, "aboutArea", QStringLiteral("About Wakesong"), kh::rectUnits(120, 1560, 1935, 360));
    connect(editArea, &kh::ClickLabel::clicked, this, &ClockFace::editClicked);
    connect(optionsArea, &kh::ClickLabel::clicked, this, &ClockFace::optionsClicked);
    connect(fullScreenArea, &kh::ClickLabel::clicked, this, &ClockFace::fullScreenClicked);
    connect(aboutArea, &kh::ClickLabel::clicked, this, &ClockFace::aboutClicked);

    // The placeholder text lasts only until the first showClock().
    m_clockLabel = staticLabel(m_window, QStringLiteral("12:00:00 AM"), kh::rectUnits(2280, 240, 4275, 1020),
                         kh::designFont(QStringLiteral("Arial"), 36), Qt::AlignHCenter | Qt::AlignTop);
    m_clockLabel->setObjectName(QStringLiteral("clockLabel"));
    kh::setTextColour(m_clockLabel, Black);

    m_fadeCaption = staticLabel(m_window, QStringLiteral("Current Fade:"), kh::rectUnits(2400, 960, 1575, 255),
                         kh::designFont(QStringLiteral("Arial"), 9.75, true), Qt::AlignRight | Qt::AlignVCenter);
    m_fadeCaption->setObjectName(QStringLiteral("fadeCaption"));
    m_fadeBar = new QProgressBar(m_window);
    m_fadeBar->setObjectName(QStringLiteral("fadeBar"));
    m_fadeBar->setGeometry(kh::rectUnits(4080, 960, 2415, 255));
    // The bar runs from 0 to 2000 because showVolume() adds 2000 to volumes from -2000 to 0.
    m_fadeBar->setRange(0, 2000);
    m_fadeBar->setValue(0);
    m_fadeBar->setTextVisible(false);
    // The filter lets a press on the bar be turned into fadeBarPressed; see eventFilter().
    m_fadeBar->installEventFilter(this);

    m_idleHint = new kh::ClickLabel(
        QStringLiteral("If you exit out of this window, the alarm clock will still work. to exit, right click on "
                       "the system tray icon and select exit."),
        m_window);
    m_idleHint->setObjectName(QStringLiteral("idleHint"));
    m_idleHint->setGeometry(kh::rectUnits(2400, 1080, 4020, 750));
    m_idleHint->setFont(kh::designFont(QStringLiteral("Arial"), 9.75));
    m_idleHint->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_idleHint->setTextColor(QColor(128, 0, 0));
    // Clicking the hint leads to the same place as the About area.
    connect(m_idleHint, &kh::ClickLabel::clicked, this, &ClockFace::aboutClicked);

    // Read-only: it only shows the entry that is playing, set through showFile().
    m_currentFile = new QLineEdit(m_window);
    m_currentFile->setObjectName(QStringLiteral("currentFile"));
    m_currentFile->setGeometry(kh::rectUnits(2520, 1440, 3975, 285));
    m_currentFile->setReadOnly(true);

    // Last of the top controls, so the silencer lies over the clock.
    m_shutUpButton = new kh::ClickLabel(QStringLiteral("CLICK TO SHUT UP!"), m_window);
    m_shutUpButton->setObjectName(QStringLiteral("shutUpButton"));
    m_shutUpButton->setGeometry(kh::rectUnits(2520, 480, 4005, 495));
    m_shutUpButton->setFont(kh::designFont(QStringLiteral("Arial"), 18, true));
    m_shutUpButton->setAlignment(Qt::AlignCenter);
    m_shutUpButton->setTextColor(Qt::white);
    m_shutUpButton->setBackgroundColor(QColor(176, 0, 0));
    // A button fills with its Button colour unless told to use Window.
    m_shutUpButton->setBackgroundRole(QPalette::Window);
    // Silencing goes out as a signal; the face itself changes nothing until showIdle() is called.
    connect(m_shutUpButton, &kh::ClickLabel::clicked, this, &ClockFace::shutUpClicked);
}

// Not called by the constructor; the owner calls it to add the credit line and the wake bar.
// Widgets created later lie above earlier siblings.
void ClockFace::buildBottom()
{
    QLabel *credit = staticLabel(m_window, QStringLiteral("Kestrelholm Software Div."), kh::rectUnits(3120, 3960, 3255, 255),
                                 kh::designFont(QStringLiteral("Verdana"), 8.25, true), Qt::AlignRight | Qt::AlignVCenter);
    kh::setTextColour(credit, Qt::white);

    // The starting caption lasts until the owner replaces it; clicking the bar opens the
    // full-screen clock.
    m_wakeUpBar = new kh::ClickLabel(QStringLiteral("Clock Online: Wake up time set to:"), m_window);
    m_wakeUpBar->setObjectName(QStringLiteral("wakeUpBar"));
    m_wakeUpBar->setGeometry(kh::rectUnits(360, 4680, 5760, 315));
    m_wakeUpBar->setFont(kh::designFont(QStringLiteral("Arial"), 12, true));
    m_wakeUpBar->setAlignment(Qt::AlignCenter);
    m_wakeUpBar->setTextColor(Black);
    connect(m_wakeUpBar, &kh::ClickLabel::clicked, this, &ClockFace::fullScreenClicked);
}

// Swaps the idle hint for the fade bar, the current file and the shut-up button, and turns the
// clock green.
void ClockFace::showSounding()
{
    m_idleHint->hide();
    m_fadeBar->show();
    m_currentFile->show();
    m_fadeCaption->show();
    kh::setTextColour(m_clockLabel, kClockGreen);
    m_shutUpButton->show();
}

// The exact reverse of showSounding(); the caller chooses the clock colour.
void ClockFace::showIdle(const QColor &clockColor)
{
    m_idleHint->show();
    m_fadeBar->hide();
    m_currentFile->hide();
    m_fadeCaption->hide();
    kh::setTextColour(m_clockLabel, clockColor);
    m_shutUpButton->hide();
}

bool ClockFace::isSounding() const
{
    // The state is read from the shut-up button's visibility, so it follows whichever of
    // showSounding() and showIdle() ran last.
    return !m_shutUpButton->isHidden();
}

QString ClockFace::clockText() const
{
    return m_clockLabel->text();
}

void ClockFace::showClock(const QString &text)
{
    m_clockLabel->setText(text);
}

void ClockFace::showVolume(int volume)
{
    // Shifts the volume into the bar's range: -2000 gives 0, -1000 gives 1000 and 0 gives 2000.
    // The tooltip keeps the unshifted value.
    m_fadeBar->setValue(volume + 2000);
    m_fadeBar->setToolTip(QString::number(volume));
}

void ClockFace::showFile(const QString &path)
{
    m_currentFile->setText(path);
}

bool ClockFace::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_fadeBar && event->type() == QEvent::MouseButtonPress) {
        emit fadeBarPressed();
        // The press is consumed so that the bar does nothing else with it; all other events go on
        // as usual.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace wakesong
