// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>

namespace glimmerreel {

// The show's rule for the pointer: its first movement event only records
// where it stands (a window shown under the pointer gets one), and any
// later event at another place means the user is back.
class PointerWatch
{
public:
    // True when the pointer at `at` has left the place first recorded.
    bool moved(const QPoint &at)
    {
        if (!m_recorded) {
            m_recorded = true;
            m_mouse = at;
            return false;
        }
        return at != m_mouse;
    }

private:
    bool m_recorded = false;
    QPoint m_mouse; // mx, my
};

} // namespace glimmerreel
