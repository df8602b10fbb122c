// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SlideShow.h"

#include "common/widgets/HostWindow.h"

#include <QImage>
#include <QObject>

namespace glimmerreel {

// The show inside another program's window (a screen saver daemon's, the
// root window, a settings dialog's preview): drawn into that window at its
// size, following its resizes, until it goes away or the program is told
// to end.
class HostedShow : public QObject
{
    Q_OBJECT
public:
    HostedShow() = default;

    // False when the window cannot be reached; 0 is the root window.
    bool attach(quint64 window);
    SlideShow *form() const { return m_form.get(); }

private:
    void draw(const QRect &area);

    kh::HostWindow m_host;
    std::unique_ptr<SlideShow> m_form;
    QImage m_frame;
};

} // namespace glimmerreel
