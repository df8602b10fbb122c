// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureAhead.h"

#include "PictureLoader.h"

#include "common/jpeg/ThreadPriority.h"

namespace glimmerreel {

PictureAhead::PictureAhead(QObject *parent)
    : QObject(parent)
{
    m_thread = std::thread([this] {
        // The show's window must never wait for a decode: the worker gives
        // way to it, and to everything else, whenever they want to run.
        kh::runInBackground();
        work();
    });
}

PictureAhead::~PictureAhead()
{
    m_stop = true;
    m_wake.release();
    m_thread.join();
}

bool PictureAhead::request(const PictureList &list, const QList<QSize> &sizes)
{
    if (m_busy || sizes.isEmpty())
        return false;
    m_busy = true;
    m_list = list;
    m_sizes = sizes;
    m_wake.release();
    return true;
}

void PictureAhead::work()
{
    for (;;) {
        m_wake.acquire();
        if (m_stop)
            return;
        PictureList list = m_list;
        const QList<QSize> sizes = m_sizes;
        const QList<QImage> pictures = decode(list, sizes);
        if (m_stop)
            return;
        const int next = list.listIndex();
        // Queued: runs on the owner's thread, and is dropped with the owner.
        QMetaObject::invokeMethod(this, [this, pictures, next] {
            m_busy = false;
            emit ready(pictures, next);
        }, Qt::QueuedConnection);
    }
}

QList<QImage> PictureAhead::decode(PictureList &list, const QList<QSize> &sizes)
{
    // An exception that left this thread would end the program: a picture
    // whose decode throws (running out of memory among others) is passed
    // over like a broken one, and the show goes on with the next.
    for (int tries = 0; tries <= list.listCount(); ++tries) {
        bool loaded = false;
        try {
            QList<QImage> pictures{loadNextPicture(list, sizes.first(), &m_stop)};
            // The list has moved past the picture now.
            loaded = true;
            for (qsizetype i = 1; i < sizes.size() && !m_stop; ++i)
                pictures.append(fitPicture(pictures.first(), sizes[i]));
            return pictures;
        } catch (...) {
            if (m_stop)
                break;
            if (!loaded)
                list.selectNext();
        }
    }
    return {QImage()};
}

} // namespace glimmerreel
