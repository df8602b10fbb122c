#include "ClockFace.h"

#include "common/ClickLabel.h"
#include "common/DesignLabel.h"
#include "common/Layout.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QWidget>

namespace wakesong {

const QColor ClockFace::Black(0, 0, 0);
const QColor ClockFace::White(255, 255, 255);

namespace {
const QColor kClockGreen(0, 192, 0);

kh::ClickLabel *clickArea(QWidget *parent, const char *name, const QString &tip, const QRect &place)
{
    auto *area = new kh::ClickLabel(parent);
    area->setObjectName(QLatin1String(name));
    area->setToolTip(tip);
    area->setGeometry(place);
    return area;
}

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
    auto *Image1 = clickArea(m_window, "Image1", QStringLiteral("Edit Playlist"), kh::rectUnits(120, 120, 1905, 465));
    auto *Image2 = clickArea(m_window, "Image2", QStringLiteral("Options"), kh::rectUnits(60, 600, 1980, 405));
    auto *Image4 = clickArea(m_window, "Image4", QStringLiteral("Full Screen Clock"), kh::rectUnits(120, 1080, 1935, 495));
    auto *Image3 = clickArea(m_window, "Image3", QStringLiteral("About Wakesong"), kh::rectUnits(120, 1560, 1935, 360));
    connect(Image1, &kh::ClickLabel::clicked, this, &ClockFace::editClicked);
    connect(Image2, &kh::ClickLabel::clicked, this, &ClockFace::optionsClicked);
    connect(Image4, &kh::ClickLabel::clicked, this, &ClockFace::fullScreenClicked);
    connect(Image3, &kh::ClickLabel::clicked, this, &ClockFace::aboutClicked);

    Label1 = staticLabel(m_window, QStringLiteral("12:00:00 AM"), kh::rectUnits(2280, 240, 4275, 1020),
                         kh::designFont(QStringLiteral("Arial"), 36), Qt::AlignHCenter | Qt::AlignTop);
    Label1->setObjectName(QStringLiteral("Label1"));
    kh::setTextColour(Label1, Black);

    Label2 = staticLabel(m_window, QStringLiteral("Current Fade:"), kh::rectUnits(2400, 960, 1575, 255),
                         kh::designFont(QStringLiteral("Arial"), 9.75, true), Qt::AlignRight | Qt::AlignVCenter);
    Label2->setObjectName(QStringLiteral("Label2"));
    ProgressBar1 = new QProgressBar(m_window);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(kh::rectUnits(4080, 960, 2415, 255));
    ProgressBar1->setRange(0, 2000);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->installEventFilter(this);

    Label5 = new kh::ClickLabel(
        QStringLiteral("If you exit out of this window, the alarm clock will still work. to exit, right click on "
                       "the system tray icon and select exit."),
        m_window);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setGeometry(kh::rectUnits(2400, 1080, 4020, 750));
    Label5->setFont(kh::designFont(QStringLiteral("Arial"), 9.75));
    Label5->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label5->setTextColor(QColor(128, 0, 0));
    connect(Label5, &kh::ClickLabel::clicked, this, &ClockFace::aboutClicked);

    Text1 = new QLineEdit(m_window);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(kh::rectUnits(2520, 1440, 3975, 285));
    Text1->setReadOnly(true);

    // Last of the top controls, so the silencer lies over the clock.
    Label4 = new kh::ClickLabel(QStringLiteral("CLICK TO SHUT UP!"), m_window);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setGeometry(kh::rectUnits(2520, 480, 4005, 495));
    Label4->setFont(kh::designFont(QStringLiteral("Arial"), 18, true));
    Label4->setAlignment(Qt::AlignCenter);
    Label4->setTextColor(Qt::white);
    Label4->setBackgroundColor(QColor(176, 0, 0));
    // A button fills with its Button colour unless told to use Window.
    Label4->setBackgroundRole(QPalette::Window);
    connect(Label4, &kh::ClickLabel::clicked, this, &ClockFace::shutUpClicked);
}

void ClockFace::buildBottom()
{
    QLabel *credit = staticLabel(m_window, QStringLiteral("Kestrelholm Software Div."), kh::rectUnits(3120, 3960, 3255, 255),
                                 kh::designFont(QStringLiteral("Verdana"), 8.25, true), Qt::AlignRight | Qt::AlignVCenter);
    kh::setTextColour(credit, Qt::white);

    wakeupbar = new kh::ClickLabel(QStringLiteral("Clock Online: Wake up time set to:"), m_window);
    wakeupbar->setObjectName(QStringLiteral("wakeupbar"));
    wakeupbar->setGeometry(kh::rectUnits(360, 4680, 5760, 315));
    wakeupbar->setFont(kh::designFont(QStringLiteral("Arial"), 12, true));
    wakeupbar->setAlignment(Qt::AlignCenter);
    wakeupbar->setTextColor(Black);
    connect(wakeupbar, &kh::ClickLabel::clicked, this, &ClockFace::fullScreenClicked);
}

void ClockFace::showSounding()
{
    Label5->hide();
    ProgressBar1->show();
    Text1->show();
    Label2->show();
    kh::setTextColour(Label1, kClockGreen);
    Label4->show();
}

void ClockFace::showIdle(const QColor &clockColor)
{
    Label5->show();
    ProgressBar1->hide();
    Text1->hide();
    Label2->hide();
    kh::setTextColour(Label1, clockColor);
    Label4->hide();
}

bool ClockFace::isSounding() const
{
    return !Label4->isHidden();
}

void ClockFace::showClock(const QString &text)
{
    Label1->setText(text);
}

void ClockFace::showVolume(int volume)
{
    ProgressBar1->setValue(volume + 2000);
    ProgressBar1->setToolTip(QString::number(volume));
}

void ClockFace::showFile(const QString &path)
{
    Text1->setText(path);
}

bool ClockFace::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ProgressBar1 && event->type() == QEvent::MouseButtonPress) {
        emit fadeBarPressed();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace wakesong
