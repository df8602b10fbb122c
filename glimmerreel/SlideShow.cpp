// SPDX-License-Identifier: GPL-3.0-or-later
#include "SlideShow.h"

#include "ScreenPane.h"
#include "SaverSettings.h"

#include "common/core/Clock.h"
#include "common/widgets/Layout.h"
#include "common/widgets/WindowKit.h"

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

SlideShow::SlideShow(QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    build();
    m_cursor.hide();
    setGeometry(screen()->geometry());
    start();
}

SlideShow::SlideShow(const QSize &hostSize)
    : m_hosted(true)
{
    build();
    setGeometry(QRect(QPoint(0, 0), hostSize));
    start();
}

void SlideShow::build()
{
    setObjectName(QStringLiteral("SlideShow"));
    kh::paintBlack(this);
    setMouseTracking(true);

    pictureLabel = new QLabel(this);
    pictureLabel->setObjectName(QStringLiteral("pictureLabel"));
    pictureLabel->setScaledContents(true);
    // The picture reacts to the pointer exactly as the window does.
    pictureLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    captionStrip = new QWidget(this);
    captionStrip->setObjectName(QStringLiteral("captionStrip"));
    kh::paintBlack(captionStrip);
    // The strip is only drawn: the pointer over it is the window's.
    captionStrip->setAttribute(Qt::WA_TransparentForMouseEvents);
    captionStrip->resize(width(), kh::px(375));
    titleLabel = caption(titleCaption(), Qt::AlignRight, this);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    clockLabel = caption(QStringLiteral("10:35:00 PM"), Qt::AlignLeft, this);
    clockLabel->setObjectName(QStringLiteral("clockLabel"));
    pictureTimer.setParent(this);
    pictureTimer.setObjectName(QStringLiteral("pictureTimer"));
    connect(&pictureTimer, &QTimer::timeout, this, &SlideShow::pictureTimer_Tick);
    connect(&clockTimer, &kh::SecondTimer::tick, this, &SlideShow::clockTimer_Tick);
    connect(&m_ahead, &PictureAhead::ready, this, &SlideShow::pictureReady);
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { m_cursor.show(); });
}

void SlideShow::start()
{
    PathLoc = SaverSettings::path();
    pictureTimer.setInterval(SaverSettings::intervalSeconds(SaverSettings::intervalText()) * 1000);
    pictureFiles.setPath(PathLoc);
    pictureFiles.findFirstPicture();
    layOut();

    clockTimer_Tick();
    pictureTimer.start();
    clockTimer.start();
    // The first picture is decoded while the black screen is up.
    loadAhead();
}

SlideShow::~SlideShow() = default;

QString SlideShow::titleCaption()
{
    return QStringLiteral("Kestrelholm Picture Slide Show 1.0  ");
}

QString SlideShow::noPicturesCaption()
{
    return QStringLiteral("No pictures were found  ");
}

bool SlideShow::captionsFit(const QSize &size)
{
    return size.width() >= 2 * kh::sizeUnits(3615, 255).width() && size.height() >= 8 * kh::px(375);
}

void SlideShow::resizeTo(const QSize &size)
{
    setGeometry(QRect(pos(), size));
    layOut();
    emit changed(rect());
}

void SlideShow::layOut()
{
    const int screenWidth = width();
    const int screenHeight = height();
    pictureLabel->setGeometry(0, 0, screenWidth, screenHeight);
    fitPicture();
    titleLabel->move(screenWidth - titleLabel->width(), screenHeight - titleLabel->height() - kh::px(70));
    clockLabel->move(0, screenHeight - clockLabel->height() - kh::px(70));
    captionStrip->setGeometry(0, screenHeight - captionStrip->height(), screenWidth, captionStrip->height());
    captionStrip->raise();
    titleLabel->raise();
    clockLabel->raise();
    // A small preview shows the picture alone.
    const bool captions = !m_hosted || captionsFit(size());
    for (QWidget *strip : {captionStrip, static_cast<QWidget *>(titleLabel), static_cast<QWidget *>(clockLabel)})
        strip->setVisible(captions);
}

void SlideShow::fitPicture()
{
    // A picture decoded at the window's size is drawn as it is: stretching
    // would make the label keep a scaled copy of it. One decoded before a
    // resize is stretched until the next one comes.
    pictureLabel->setScaledContents(pictureLabel->pixmap().deviceIndependentSize() != QSizeF(pictureLabel->size()));
    // An opaque picture covers the whole window: the black under it need
    // not be painted first.
    const QPixmap &shown = pictureLabel->pixmap();
    pictureLabel->setAttribute(Qt::WA_OpaquePaintEvent, !shown.isNull() && !shown.hasAlphaChannel());
}

void SlideShow::loadAhead()
{
    m_haveReady = false;
    m_ready.clear();
    QList<QSize> sizes{geometry().size() * devicePixelRatio()};
    for (const auto &pane : m_panes)
        sizes.append(pane->size() * pane->devicePixelRatio());
    m_ahead.request(pictureFiles, sizes);
}

void SlideShow::pictureReady(const QList<QImage> &pictures, int nextIndex)
{
    pictureFiles.setListIndex(nextIndex);
    m_ready = pictures;
    m_haveReady = true;
    titleLabel->setText(m_ready.first().isNull() ? noPicturesCaption() : titleCaption());
    if (titleLabel->isVisibleTo(this))
        emit changed(titleLabel->geometry());
}

void SlideShow::pictureTimer_Tick()
{
    // A picture still decoding is shown at the next tick instead.
    if (!m_haveReady)
        return;
    if (m_ready.first().isNull()) {
        pictureLabel->hide();
        pictureLabel->setPixmap(QPixmap());
        fitPicture();
    } else {
        // The old picture goes before the new one is drawn.
        pictureLabel->setPixmap(QPixmap());
        pictureLabel->setPixmap(QPixmap::fromImage(std::move(m_ready.first())));
        fitPicture();
        pictureLabel->show();
        pictureLabel->repaint();
    }
    // A screen that came after the decode began gets this window's picture,
    // stretched as it is drawn.
    for (size_t i = 0; i < m_panes.size(); ++i) {
        const qsizetype own = qsizetype(i) + 1;
        m_panes[i]->setPicture(own < m_ready.size() ? QPixmap::fromImage(std::move(m_ready[own])) : pictureLabel->pixmap());
    }
    m_ready.clear();
    emit changed(rect());
    loadAhead();
}

void SlideShow::clockTimer_Tick()
{
    clockLabel->setText(QStringLiteral("  ") + kh::timeText() + QStringLiteral(" - ")
                    + kh::shortDateText(kh::Clock::date()));
    if (clockLabel->isVisibleTo(this))
        emit changed(clockLabel->geometry());
}

void SlideShow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_hosted || !m_panes.empty())
        return;
    for (QScreen *other : QGuiApplication::screens()) {
        if (other == screen())
            continue;
        auto pane = std::make_unique<ScreenPane>(other);
        pane->setPicture(pictureLabel->pixmap());
        connect(pane.get(), &ScreenPane::pointerMoved, this, &QWidget::close);
        pane->showFullScreen();
        m_panes.push_back(std::move(pane));
    }
}

void SlideShow::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pointer.moved(event->position().toPoint()))
        close();
}

void SlideShow::closeEvent(QCloseEvent *event)
{
    m_cursor.show();
    pictureTimer.stop();
    clockTimer.stop();
    for (auto &pane : m_panes)
        pane->close();
    QWidget::closeEvent(event);
}

} // namespace glimmerreel
