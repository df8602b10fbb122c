// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QObject>
#include <QRect>
#include <QSize>

struct xcb_connection_t;

namespace kh {

// A window that another program owns and lets this one draw into: a screen
// saver daemon's full-screen window, the root window, or a settings
// dialog's small preview. Reports its size, its resizes, what of it needs
// drawing again, and its end; takes pictures to put into it.
class HostWindow : public QObject
{
    Q_OBJECT
public:
    explicit HostWindow(QObject *parent = nullptr);
    ~HostWindow() override;
    HostWindow(const HostWindow &) = delete;
    HostWindow &operator=(const HostWindow &) = delete;

    // Watches window `id` on the display of $DISPLAY; 0 means the root
    // window. False when there is no display or no such window.
    bool attach(quint64 id);
    quint64 id() const { return m_window; }
    QSize size() const { return m_size; }

    // Puts `image` into the window with its top left corner at `at`.
    void draw(const QImage &image, const QPoint &at);

    // A window id as a daemon or a dialog hands it over: decimal or "0x" hex.
    // 0 when the text is no such number.
    static quint64 parseId(const QString &text);

signals:
    void resized(const QSize &size);
    void exposed(const QRect &area);
    // The window is destroyed, or the display went away.
    void gone();

private:
    void readEvents();

    xcb_connection_t *m_connection = nullptr;
    quint64 m_window = 0;
    quint32 m_gc = 0;
    int m_depth = 0;
    QSize m_size;
    bool m_gone = false;
};

} // namespace kh
