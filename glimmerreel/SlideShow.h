// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CursorHider.h"
#include "PictureAhead.h"
#include "PictureList.h"
#include "PointerWatch.h"

#include "common/core/SecondTimer.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

class QLabel;

namespace glimmerreel {

class ScreenPane;

// The screen saver itself: the folder's pictures in turn, stretched over the
// whole screen, a clock and a title at the bottom, until the mouse moves.
// Every further screen shows the same picture; the captions stay on this one.
class SlideShow : public QWidget
{
    Q_OBJECT
public:
    explicit SlideShow(QWidget *parent = nullptr);
    // The show for another program's window of `hostSize`: no window of its
    // own is shown, the cursor is the host's, and what changes is announced
    // through changed() for the host to draw.
    explicit SlideShow(const QSize &hostSize);
    ~SlideShow() override;

    static QString titleCaption();
    static QString noPicturesCaption();
    // Whether the captions fit into a host window of `size`: both side by
    // side, and the strip under them at most an eighth of the height.
    static bool captionsFit(const QSize &size);

    bool isHosted() const { return m_hosted; }
    // The host window took a new size.
    void resizeTo(const QSize &size);
    // The next picture is decoded and waits for its tick.
    bool hasPictureReady() const { return m_haveReady; }

signals:
    // The part of the show that looks different now.
    void changed(const QRect &area);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void start();
    void layOut();
    void fitPicture();
    void loadAhead();
    void pictureReady(const QList<QImage> &pictures, int nextIndex);
    void pictureTimer_Tick();
    void clockTimer_Tick();

    bool m_hosted = false;
    QString PathLoc;
    PictureList pictureFiles;
    PictureAhead m_ahead;
    // The picture the next tick shows, decoded and scaled beforehand: for
    // this window, then for each further screen.
    QList<QImage> m_ready;
    bool m_haveReady = false;
    PointerWatch m_pointer;
    CursorHider m_cursor;
    std::vector<std::unique_ptr<ScreenPane>> m_panes;

    QLabel *pictureLabel = nullptr;
    QWidget *captionStrip = nullptr;
    QLabel *titleLabel = nullptr;
    QLabel *clockLabel = nullptr;
    QTimer pictureTimer;
    kh::SecondTimer clockTimer;
};

} // namespace glimmerreel
