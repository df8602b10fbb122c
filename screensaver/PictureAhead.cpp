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

bool PictureAhead::request(const PictureList &list, const QSize &size)
{
    if (m_busy)
        return false;
    m_busy = true;
    m_list = list;
    m_size = size;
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
        const QSize size = m_size;
        const QImage picture = loadNextPicture(list, size, &m_stop);
        if (m_stop)
            return;
        const int next = list.listIndex();
        // Queued: runs on the owner's thread, and is dropped with the owner.
        QMetaObject::invokeMethod(this, [this, picture, next] {
            m_busy = false;
            emit ready(picture, next);
        }, Qt::QueuedConnection);
    }
}

} // namespace glimmerreel
