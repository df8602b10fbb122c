#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

namespace kh {

// One running copy of a program per user. The first start holds a lock file
// and listens on a local socket in a folder only its user can enter; a later
// start finds the lock taken, knocks on the socket so the running copy comes
// forward, and ends. The running copy answers the knock; one that holds the
// lock but does not answer within kAnswerMsecs (hung, stopped) is reported
// by the later start instead of passing in silence. A lock left by a crashed
// run is taken over (its process is gone), and a socket it left behind is
// removed.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(const QString &key, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this is the only running copy (it now listens for later
    // starts), or when no private folder can hold the lock (the program then
    // runs unguarded rather than not at all); false when another copy runs:
    // otherCopyAnswered() tells whether it came forward.
    bool claim();
    bool otherCopyAnswered() const { return m_answered; }
    // The process id of the copy that holds the lock, 0 when unknown.
    qint64 otherCopyProcess() const;

    QString lockPath() const;
    QString socketPath() const;

    // The folder of the lock and the socket: XDG_RUNTIME_DIR, else a folder
    // of the user's own under the temporary folder, else under the user's
    // cache folder; each made with mode 0700 when missing and used only when
    // it is a real folder that the user owns and no one else may enter.
    // Empty when none is.
    static QString runtimeFolder();

    // How long a later start waits for the running copy's answer, from its
    // first knock.
    static constexpr int kAnswerMsecs = 3000;

signals:
    // A later start asked this copy to come forward.
    void activated();

private:
    bool knock() const;

    QString m_base;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    bool m_answered = false;
};

} // namespace kh
