#pragma once

#include "PictureList.h"

#include <QImage>
#include <QObject>
#include <QSize>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace glimmerreel {

// Decodes the show's next picture on one worker thread, so the window's
// thread only ever swaps a ready image. One request at a time; the result
// comes back on the owner's thread.
class PictureAhead : public QObject
{
    Q_OBJECT
public:
    explicit PictureAhead(QObject *parent = nullptr);
    // Abandons a decode in flight: the file reads as ended from then on, so
    // the worker is done within one buffer's work.
    ~PictureAhead() override;

    // Decodes the next picture of `list` from its selected entry on, scaled
    // to `size`. Ignored while a decode is in flight (false then).
    bool request(const PictureList &list, const QSize &size);
    bool isBusy() const { return m_busy; }

signals:
    // The picture (null when the list gives none) and the list's selected
    // entry after it.
    void ready(const QImage &picture, int nextIndex);

private:
    void work();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::atomic<bool> m_stop{false};
    bool m_pending = false; // guarded by m_mutex
    PictureList m_list;     // guarded by m_mutex while pending
    QSize m_size;           // guarded by m_mutex while pending
    bool m_busy = false;    // owner's thread only
    std::thread m_thread;
};

} // namespace glimmerreel
