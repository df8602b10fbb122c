#include "BlankForm.h"

#include "ScreenPane.h"
#include "SaverSettings.h"

#include "common/Clock.h"
#include "common/Layout.h"
#include "common/WindowKit.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QGuiApplication>
#include <QScreen>

namespace glimmerreel {

namespace {

QLabel *caption(const QString &text, Qt::Alignment alignment, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(kh::designFont(QStringLiteral("Arial"), 9.75, true, true));
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->resize(kh::sizeUnits(3615, 255));
    kh::paintBlack(label, Qt::white);
    // The captions lie on top and take the pointer's movement for themselves.
    label->setAttribute(Qt::WA_NoMousePropagation);
    return label;
}

} // namespace

BlankForm::BlankForm(QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    build();
    m_cursor.hide();
    setGeometry(screen()->geometry());
    start();
}

BlankForm::BlankForm(const QSize &hostSize)
    : m_hosted(true)
{
    build();
    setGeometry(QRect(QPoint(0, 0), hostSize));
    start();
}

void BlankForm::build()
{
    setObjectName(QStringLiteral("BlankForm"));
    kh::paintBlack(this);
    setMouseTracking(true);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    // The picture reacts to the pointer exactly as the window does.
    Image1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Shape1 = new QWidget(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    kh::paintBlack(Shape1);
    // The strip is only drawn: the pointer over it is the window's.
    Shape1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Shape1->resize(width(), kh::px(375));
    Label1 = caption(titleCaption(), Qt::AlignRight, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = caption(QStringLiteral("10:35:00 PM"), Qt::AlignLeft, this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Timer1.setParent(this);
    Timer1.setObjectName(QStringLiteral("Timer1"));
    connect(&Timer1, &QTimer::timeout, this, &BlankForm::Timer1_Timer);
    connect(&Timer2, &kh::SecondTimer::tick, this, &BlankForm::Timer2_Timer);
    connect(&m_ahead, &PictureAhead::ready, this, &BlankForm::pictureReady);
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { m_cursor.show(); });
}

void BlankForm::start()
{
    PathLoc = SaverSettings::path();
    Timer1.setInterval(SaverSettings::intervalSeconds(SaverSettings::intervalText()) * 1000);
    File1.setPath(PathLoc);
    File1.findFirstPicture();
    layOut();

    Timer2_Timer();
    Timer1.start();
    Timer2.start();
    // The first picture is decoded while the black screen is up.
    loadAhead();
}

BlankForm::~BlankForm() = default;

QString BlankForm::titleCaption()
{
    return QStringLiteral("Kestrelholm Picture Slide Show 1.0  ");
}

QString BlankForm::noPicturesCaption()
{
    return QStringLiteral("No pictures were found  ");
}

bool BlankForm::captionsFit(const QSize &size)
{
    return size.width() >= 2 * kh::sizeUnits(3615, 255).width() && size.height() >= 8 * kh::px(375);
}

void BlankForm::resizeTo(const QSize &size)
{
    setGeometry(QRect(pos(), size));
    layOut();
    emit changed(rect());
}

void BlankForm::layOut()
{
    const int screenWidth = width();
    const int screenHeight = height();
    Image1->setGeometry(0, 0, screenWidth, screenHeight);
    fitImage1();
    Label1->move(screenWidth - Label1->width(), screenHeight - Label1->height() - kh::px(70));
    Label2->move(0, screenHeight - Label2->height() - kh::px(70));
    Shape1->setGeometry(0, screenHeight - Shape1->height(), screenWidth, Shape1->height());
    Shape1->raise();
    Label1->raise();
    Label2->raise();
    // A small preview shows the picture alone.
    const bool captions = !m_hosted || captionsFit(size());
    for (QWidget *strip : {Shape1, static_cast<QWidget *>(Label1), static_cast<QWidget *>(Label2)})
        strip->setVisible(captions);
}

void BlankForm::fitImage1()
{
    // A picture decoded at the window's size is drawn as it is: stretching
    // would make the label keep a scaled copy of it. One decoded before a
    // resize is stretched until the next one comes.
    Image1->setScaledContents(Image1->pixmap().deviceIndependentSize() != QSizeF(Image1->size()));
    // An opaque picture covers the whole window: the black under it need
    // not be painted first.
    const QPixmap &shown = Image1->pixmap();
    Image1->setAttribute(Qt::WA_OpaquePaintEvent, !shown.isNull() && !shown.hasAlphaChannel());
}

void BlankForm::loadAhead()
{
    m_haveReady = false;
    m_ready.clear();
    QList<QSize> sizes{geometry().size() * devicePixelRatio()};
    for (const auto &pane : m_panes)
        sizes.append(pane->size() * pane->devicePixelRatio());
    m_ahead.request(File1, sizes);
}

void BlankForm::pictureReady(const QList<QImage> &pictures, int nextIndex)
{
    File1.setListIndex(nextIndex);
    m_ready = pictures;
    m_haveReady = true;
    Label1->setText(m_ready.first().isNull() ? noPicturesCaption() : titleCaption());
    if (Label1->isVisibleTo(this))
        emit changed(Label1->geometry());
}

void BlankForm::Timer1_Timer()
{
    // A picture still decoding is shown at the next tick instead.
    if (!m_haveReady)
        return;
    if (m_ready.first().isNull()) {
        Image1->hide();
        Image1->setPixmap(QPixmap());
        fitImage1();
    } else {
        // The old picture goes before the new one is drawn.
        Image1->setPixmap(QPixmap());
        Image1->setPixmap(QPixmap::fromImage(std::move(m_ready.first())));
        fitImage1();
        Image1->show();
        Image1->repaint();
    }
    // A screen that came after the decode began gets this window's picture,
    // stretched as it is drawn.
    for (size_t i = 0; i < m_panes.size(); ++i) {
        const qsizetype own = qsizetype(i) + 1;
        m_panes[i]->setPicture(own < m_ready.size() ? QPixmap::fromImage(std::move(m_ready[own])) : Image1->pixmap());
    }
    m_ready.clear();
    emit changed(rect());
    loadAhead();
}

void BlankForm::Timer2_Timer()
{
    Label2->setText(QStringLiteral("  ") + kh::timeText() + QStringLiteral(" - ")
                    + kh::shortDateText(kh::Clock::date()));
    if (Label2->isVisibleTo(this))
        emit changed(Label2->geometry());
}

void BlankForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_hosted || !m_panes.empty())
        return;
    for (QScreen *other : QGuiApplication::screens()) {
        if (other == screen())
            continue;
        auto pane = std::make_unique<ScreenPane>(other);
        pane->setPicture(Image1->pixmap());
        connect(pane.get(), &ScreenPane::pointerMoved, this, &QWidget::close);
        pane->showFullScreen();
        m_panes.push_back(std::move(pane));
    }
}

void BlankForm::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pointer.moved(event->position().toPoint()))
        close();
}

void BlankForm::closeEvent(QCloseEvent *event)
{
    m_cursor.show();
    Timer1.stop();
    Timer2.stop();
    for (auto &pane : m_panes)
        pane->close();
    QWidget::closeEvent(event);
}

} // namespace glimmerreel
