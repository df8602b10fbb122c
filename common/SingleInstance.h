#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

namespace kh {

// One running copy of a program per user. The first start holds a lock file
// and listens on a local socket in the user's runtime folder; a later start
// finds the lock taken, knocks on the socket so the running copy comes
// forward, and ends. A lock left by a crashed run is taken over (its process
// is gone), and a socket it left behind is removed.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(const QString &key, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this is the only running copy (it now listens for later
    // starts); false when another copy runs, which has been asked forward
    // when it answers.
    bool claim();

    QString lockPath() const;
    QString socketPath() const;

signals:
    // A later start asked this copy to come forward.
    void activated();

private:
    bool knock() const;

    QString m_base;
    QLockFile m_lock;
    QLocalServer *m_server = nullptr;
};

} // namespace kh
