// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QStringList>

#include <atomic>
#include <memory>

template<typename T>
class QFutureWatcher;

namespace kh {

// Finds the first of a list of paths that names a regular file this user can
// read, away from the user-interface thread: looking at a file on a network
// drive that has gone away can block for a long time, and even on a local
// disk a long playlist of missing files is a noticeable wait. The answer
// comes back on the thread that asked, through the event loop.
class EntryProbe : public QObject
{
    Q_OBJECT
public:
    explicit EntryProbe(QObject *parent = nullptr);
    ~EntryProbe() override;

    // Starts a search through `paths` in order; a search still under way is
    // dropped and never answers.
    void start(const QStringList &paths);
    // Drops the search under way; it never answers.
    void cancel();
    bool isBusy() const { return m_watch != nullptr; }

    // A regular file (not a folder, pipe or device) that opens for reading.
    // Blocks as long as the file system takes to answer.
    static bool canOpen(const QString &path);

signals:
    // Index into the paths of the search, or -1 when none of them can be
    // opened.
    void found(int index);

private:
    QFutureWatcher<int> *m_watch = nullptr;
    std::shared_ptr<std::atomic_bool> m_dropped;
};

} // namespace kh
