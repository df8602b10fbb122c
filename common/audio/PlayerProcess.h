// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QProcess;

namespace kh {

// One running kh-player helper at a time: starts it, writes it lines, reads
// its lines, and lets it go without ever waiting on it. What the lines mean
// and when a helper counts as hung is MediaEngine's business. Signals come
// only from the helper now held; one let go of says nothing more.
class PlayerProcess : public QObject
{
    Q_OBJECT
public:
    explicit PlayerProcess(QObject *parent = nullptr);
    // The helper held is let go gently: it stops, puts the output back and
    // ends when its input closes.
    ~PlayerProcess() override;

    // Where the helper is: beside the program, as installed or built.
    static QString path();

    // Whether a helper is held (it may still be starting).
    bool isStarted() const { return m_process; }
    // Starts a helper; the caller checks isStarted() first.
    void start();
    // One line to the held helper; nothing when none is held.
    void send(const QByteArray &line);
    // Lets the held helper go and kills it: it is dead or taken for hung.
    void drop();
    // The held helper is ready to run (or running): a silent one that is
    // merely not given a processor is not hung.
    bool isRunnable() const;

signals:
    void lineReceived(const QByteArray &line);
    // The held helper ended by itself, with the reason.
    void ended(const QString &reason);
    void failedToStart(const QString &reason);

private:
    void onOutput();

    QProcess *m_process = nullptr;
    QByteArray m_pending; // a line the helper has not finished yet
};

} // namespace kh
