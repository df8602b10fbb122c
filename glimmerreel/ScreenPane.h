// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PointerWatch.h"

#include <QPixmap>
#include <QWidget>

class QScreen;

namespace glimmerreel {

// The show on one more screen: black, with the current picture stretched
// over it. Like the show window it reports the pointer's movement after
// the first event, which only records where the pointer stands.
class ScreenPane : public QWidget
{
    Q_OBJECT
public:
    explicit ScreenPane(QScreen *screen);

    void setPicture(const QPixmap &picture);
    const QPixmap &picture() const { return m_picture; }

signals:
    void pointerMoved();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QPixmap m_picture;
    PointerWatch m_pointer;
};

} // namespace glimmerreel
