#include "PictureAhead.h"

#include "PictureLoader.h"

#include "common/ThreadPriority.h"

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
        QList<QImage> pictures{loadNextPicture(list, sizes.first(), &m_stop)};
        for (qsizetype i = 1; i < sizes.size() && !m_stop; ++i)
            pictures.append(fitPicture(pictures.first(), sizes[i]));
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

} // namespace glimmerreel
