// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PictureList.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QSemaphore>
#include <QSize>

#include <atomic>
#include <thread>

namespace glimmerreel {

// Decodes the show's next picture on one worker thread, so the window's
// thread only ever swaps a ready image: stretched to each screen's size
// there too. One request at a time; the result comes back on the owner's
// thread.
class PictureAhead : public QObject
{
    Q_OBJECT
public:
    explicit PictureAhead(QObject *parent = nullptr);
    // Abandons a decode in flight: the worker is done within one buffer's
    // or one row's work.
    ~PictureAhead() override;

    // Decodes the next picture of `list` from its selected entry on, scaled
    // to each of `sizes` (at least one). Ignored while a decode is in
    // flight (false then).
    bool request(const PictureList &list, const QList<QSize> &sizes);
    bool isBusy() const { return m_busy; }

signals:
    // The picture at each of the sizes asked for (null when the list gives
    // none) and the list's selected entry after it.
    void ready(const QList<QImage> &pictures, int nextIndex);

private:
    void work();
    QList<QImage> decode(PictureList &list, const QList<QSize> &sizes);

    // The owner never waits for the worker: it fills in the request while
    // the worker is idle and wakes it through the semaphore, which never blocks
    // the one who releases it.
    QSemaphore m_wake;
    std::atomic<bool> m_stop{false};
    PictureList m_list;  // the owner's while idle, the worker's once woken
    QList<QSize> m_sizes; // likewise
    bool m_busy = false; // owner's thread only
    std::thread m_thread;
};

} // namespace glimmerreel
