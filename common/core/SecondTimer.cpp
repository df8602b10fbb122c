// SPDX-License-Identifier: GPL-3.0-or-later
#include "SecondTimer.h"

#include "Clock.h"

namespace kh {

namespace {
// Land a little after the boundary so the new second is already visible.
constexpr int kLandAfterMs = 2;
} // namespace

SecondTimer::SecondTimer(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &SecondTimer::fire);
}

void SecondTimer::start()
{
    m_active = true;
    arm();
}

void SecondTimer::stop()
{
    m_active = false;
    m_timer.stop();
}

void SecondTimer::arm()
{
    m_timer.start(Clock::msecsToNextSecond() + kLandAfterMs);
}

void SecondTimer::fire()
{
    if (!m_active)
        return;
    arm();
    emit tick();
}

} // namespace kh
