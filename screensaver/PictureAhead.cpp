#include "PictureAhead.h"

#include "PictureLoader.h"

namespace glimmerreel {

PictureAhead::PictureAhead(QObject *parent)
    : QObject(parent)
{
    m_thread = std::thread([this] { work(); });
}

PictureAhead::~PictureAhead()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

bool PictureAhead::request(const PictureList &list, const QSize &size)
{
    if (m_busy)
        return false;
    m_busy = true;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_list = list;
        m_size = size;
        m_pending = true;
    }
    m_wake.notify_one();
    return true;
}

void PictureAhead::work()
{
    for (;;) {
        PictureList list;
        QSize size;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_pending || m_stop; });
            if (m_stop)
                return;
            list = m_list;
            size = m_size;
            m_pending = false;
        }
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
