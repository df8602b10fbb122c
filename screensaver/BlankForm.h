#pragma once

#include "CursorHider.h"
#include "PictureList.h"

#include "common/SecondTimer.h"

#include <QPixmap>
#include <QPoint>
#include <QTimer>
#include <QWidget>

class QLabel;

namespace glimmerreel {

// The screen saver itself: the folder's pictures in turn, stretched over the
// whole screen, a clock and a title at the bottom, until the mouse moves.
class BlankForm : public QWidget
{
    Q_OBJECT
public:
    explicit BlankForm(QWidget *parent = nullptr);
    ~BlankForm() override;

    static QString titleCaption();
    static QString noPicturesCaption();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void layOut();
    void loadAhead();
    void Timer1_Timer();
    void Timer2_Timer();

    QString PathLoc;
    PictureList File1;
    // The picture the next tick shows, decoded and scaled beforehand.
    QPixmap m_next;
    bool m_recorded = false;
    QPoint m_mouse; // mx, my
    CursorHider m_cursor;

    QLabel *Image1;
    QWidget *Shape1;
    QLabel *Label1;
    QLabel *Label2;
    QTimer Timer1;
    kh::SecondTimer Timer2;
};

} // namespace glimmerreel
