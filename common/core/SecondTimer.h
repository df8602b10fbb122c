// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

namespace kh {

// Fires shortly after every boundary of a wall-clock second, so a clock
// display is right within a few milliseconds while the process wakes only
// once a second.
class SecondTimer : public QObject
{
    Q_OBJECT
public:
    explicit SecondTimer(QObject *parent = nullptr);

    void start();
    void stop();
    bool isActive() const { return m_active; }

signals:
    void tick();

private:
    void arm();
    void fire();

    QTimer m_timer;
    bool m_active = false;
};

} // namespace kh
