// SPDX-License-Identifier: GPL-3.0-or-later
#include "HostWindow.h"

#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <cstdlib>

namespace kh {

HostWindow::HostWindow(QObject *parent)
    : QObject(parent)
{
}

// Closing the connection also frees what was made on it, such as the graphics context and the
// event selection.
HostWindow::~HostWindow()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

// "0x3a00007" is read as hex, " 1234 " as decimal; text that is not a number, or anything above
// 0x1fffffff, gives 0, which attach() takes to mean the root window.
quint64 HostWindow::parseId(const QString &text)
{
    bool ok = false;
    const QString t = text.trimmed();
    quint64 id = 0;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        id = t.mid(2).toULongLong(&ok, 16);
    else
        id = t.toULongLong(&ok, 10);
    // X window ids are 29-bit numbers.
    return ok && id <= 0x1fffffffu ? id : 0;
}

// Works once: a connection left from an earlier call, even a failed one, makes it return false.
bool HostWindow::attach(quint64 id)
{
    if (m_connection || qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    int screenNumber = 0;
    m_connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(m_connection))
        return false;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    // Steps to the screen the display name chose, for example the second screen for ":0.1".
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem)
        return false;
    // Id 0: the root window of that screen.
    const xcb_window_t window = id ? xcb_window_t(id) : screens.data->root;

    // Watch first, then ask the size: a resize in between is not lost.
    const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_EXPOSURE;
    xcb_generic_error_t *error = xcb_request_check(
        m_connection, xcb_change_window_attributes_checked(m_connection, window, XCB_CW_EVENT_MASK, &events));
    if (error) {
        std::free(error);
        return false;
    }
    xcb_get_geometry_reply_t *geometry =
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
    if (!geometry)
        return false;
    m_size = QSize(geometry->width, geometry->height);
    m_depth = geometry->depth;
    std::free(geometry);

    m_window = window;
    // Graphics exposures off, so the put_image requests below create no exposure events of their
    // own.
    m_gc = xcb_generate_id(m_connection);
    const uint32_t noExposures = 0;
    xcb_create_gc(m_connection, m_gc, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    xcb_flush(m_connection);

    // A child of this object; readEvents finds it with findChild to switch it off.
    auto *notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &HostWindow::readEvents);
    return true;
}

void HostWindow::draw(const QImage &image, const QPoint &at)
{
    // Only 24- and 32-bit windows take the 32-bit pixels below; other depths draw nothing.
    if (!m_connection || m_gone || image.isNull() || (m_depth != 24 && m_depth != 32))
        return;
    // 32 bits a pixel, blue first: what a 24- or 32-bit X visual takes.
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    // The limit is counted in 4-byte units, with 64 bytes kept for the request header: 262143
    // units give 1048508 bytes, so lines of 4000 bytes go 262 rows to a request.
    const qint64 maxBytes = qint64(xcb_get_maximum_request_length(m_connection)) * 4 - 64;
    const qint64 fitting = maxBytes / qMax(1, int(pixels.bytesPerLine()));
    const int lineBytes = int(pixels.bytesPerLine());
    // At least one row at a time, even if one line alone exceeds the limit.
    const int rowsAtOnce = int(qBound(qint64(1), fitting, qint64(pixels.height())));
    for (int row = 0; row < pixels.height(); row += rowsAtOnce) {
        const int rows = qMin(rowsAtOnce, pixels.height() - row);
        xcb_put_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, xcb_window_t(m_window), m_gc,
                      uint16_t(pixels.width()), uint16_t(rows), int16_t(at.x()), int16_t(at.y() + row), 0,
                      uint8_t(m_depth), uint32_t(lineBytes * rows), pixels.constScanLine(row));
    }
    xcb_flush(m_connection);
}

void HostWindow::readEvents()
{
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
        // The top bit marks an event sent by another client and is masked off.
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CONFIGURE_NOTIFY) {
            const auto *configure = reinterpret_cast<xcb_configure_notify_event_t *>(event);
            const QSize size(configure->width, configure->height);
            // Only our window's changes count, and only when the size really changed.
            if (configure->window == m_window && size != m_size) {
                m_size = size;
                emit resized(size);
            }
        } else if (type == XCB_EXPOSE) {
            const auto *expose = reinterpret_cast<xcb_expose_event_t *>(event);
            emit exposed(QRect(expose->x, expose->y, expose->width, expose->height));
        } else if (type == XCB_DESTROY_NOTIFY) {
            if (reinterpret_cast<xcb_destroy_notify_event_t *>(event)->window == m_window)
                m_gone = true;
        }
        std::free(event);
    }
    // A broken connection is treated like a destroyed window.
    if (!m_gone && xcb_connection_has_error(m_connection))
        m_gone = true;
    if (m_gone) {
        // The notifier is switched off so a dead socket wakes readEvents no more; gone is emitted
        // once here.
        if (auto *notifier = findChild<QSocketNotifier *>())
            notifier->setEnabled(false);
        emit gone();
    }
}

} // namespace kh
