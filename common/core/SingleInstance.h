// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;

namespace kh {

// One running copy of a program per user. The first start holds a lock file
// and listens on a local socket in a folder only its user can enter; a later
// start finds the lock taken, knocks on the socket so the running copy comes
// forward, and ends. The running copy answers the knock; one that holds the
// lock but does not answer within kAnswerMsecs (hung, stopped) is reported
// by the later start instead of passing in silence. A lock left by a crashed
// run is taken over (its process is gone), and a socket it left behind is
// removed.
//
// A later start may also send one command, a line such as "stop\n"; the
// running copy carries it out and answers with one word. A knock that says
// nothing (as earlier builds knock) is taken as "show".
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

    // A command of a later start, with what this copy does for it; the
    // action returns the answer word. "show" is built in: it emits
    // activated() and answers "shown". A command no action is given for is
    // answered "unknown" and does nothing.
    void addCommand(const QByteArray &command, std::function<QByteArray()> action);

    // What became of a command sent to the running copy.
    enum class Delivery {
        Taken,      // the running copy answered; the answer is in `answer`
        NotRunning, // no copy runs
        NoAnswer,   // a copy holds the lock but did not answer in time
    };
    struct Reply
    {
        Delivery delivery = Delivery::NotRunning;
        QByteArray answer; // the answer word, empty when it hung up without one
    };
    // Sends `command` to the running copy and waits at most kAnswerMsecs for
    // its answer. Never starts or claims anything: with no copy running it
    // returns NotRunning at once.
    Reply send(const QByteArray &command) const;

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
    // Longest command line a copy reads; anything longer is not a command.
    static constexpr int kMaxCommand = 64;
    // How long a copy waits for a command before it takes a connection as a
    // bare knock. Later starts of this build send theirs at once.
    static constexpr int kKnockMsecs = 500;

signals:
    // A later start asked this copy to come forward.
    void activated();

private:
    void serve(QLocalSocket *socket);
    QByteArray carryOut(const QByteArray &command);
    bool lockHeld() const;

    QString m_base;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    bool m_answered = false;
    QHash<QByteArray, std::function<QByteArray()>> m_commands;
};

} // namespace kh
