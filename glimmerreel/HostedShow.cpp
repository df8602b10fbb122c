// SPDX-License-Identifier: GPL-3.0-or-later
#include "HostedShow.h"

#include <QCoreApplication>
#include <QImage>

namespace glimmerreel {

bool HostedShow::attach(quint64 window)
{
    if (!m_host.attach(window))
        return false;
    m_form = std::make_unique<SlideShow>(m_host.size());
    connect(m_form.get(), &SlideShow::changed, this, &HostedShow::draw);
    connect(&m_host, &kh::HostWindow::exposed, this, &HostedShow::draw);
    connect(&m_host, &kh::HostWindow::resized, m_form.get(), &SlideShow::resizeTo);
    connect(&m_host, &kh::HostWindow::gone, this, [] { QCoreApplication::exit(0); });
    draw(m_form->rect());
    return true;
}

void HostedShow::draw(const QRect &area)
{
    const QRect part = area.intersected(m_form->rect());
    if (part.isEmpty())
        return;
    // The whole window's frame is kept for the next switch, which draws it
    // all again; a caption's small part has its own.
    QImage small;
    QImage &frame = part == m_form->rect() ? m_frame : small;
    if (frame.size() != part.size())
        frame = QImage(part.size(), QImage::Format_RGB32);
    frame.fill(Qt::black);
    m_form->render(&frame, QPoint(), QRegion(part), QWidget::DrawChildren);
    m_host.draw(frame, part.topLeft());
}

} // namespace glimmerreel
