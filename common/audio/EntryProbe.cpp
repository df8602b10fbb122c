// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryProbe.h"

#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>

namespace kh {

namespace {

// Never destroyed: a search stuck on a dead drive must not hold up the end
// of the program, as the global pool's clean-up would. Searches of their
// own so a stuck one never starves other users of the global pool.
QThreadPool *probePool()
{
    static QThreadPool *const pool = [] {
        auto *made = new QThreadPool;
        made->setMaxThreadCount(4);
        return made;
    }();
    return pool;
}

} // namespace

EntryProbe::EntryProbe(QObject *parent)
    : QObject(parent)
{
}

EntryProbe::~EntryProbe()
{
    cancel();
}

bool EntryProbe::canOpen(const QString &path)
{
    if (path.isEmpty())
        return false;
    // isFile() follows links and is false for folders, pipes and devices:
    // opening a named pipe would wait for a writer.
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    return file.open(QIODevice::ReadOnly);
}

void EntryProbe::start(const QStringList &paths)
{
    cancel();
    auto dropped = std::make_shared<std::atomic_bool>(false);
    auto promise = std::make_shared<QPromise<int>>();
    m_dropped = dropped;
    m_watch = new QFutureWatcher<int>(this);
    QFutureWatcher<int> *watch = m_watch;
    connect(watch, &QFutureWatcher<int>::finished, this, [this, watch] {
        if (watch != m_watch)
            return;
        const int index = watch->future().resultCount() > 0 ? watch->future().result() : -1;
        m_watch = nullptr;
        m_dropped.reset();
        watch->deleteLater();
        emit found(index);
    });
    promise->start();
    m_watch->setFuture(promise->future());
    probePool()->start([promise, dropped, paths] {
        int index = -1;
        for (int i = 0; i < paths.size() && !*dropped; ++i) {
            if (canOpen(paths.at(i))) {
                index = i;
                break;
            }
        }
        promise->addResult(index);
        promise->finish();
    });
}

void EntryProbe::cancel()
{
    if (m_dropped)
        *m_dropped = true;
    m_dropped.reset();
    if (m_watch) {
        m_watch->disconnect(this);
        m_watch->deleteLater();
        m_watch = nullptr;
    }
}

} // namespace kh
