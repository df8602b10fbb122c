// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace kh {

// The per-user login entry ($XDG_CONFIG_HOME/autostart/<id>.desktop) that
// brings a resident program back after the next login. A program writes it
// when it starts and removes it only when the user ends it with its own
// Exit; ending by a signal (logout) keeps it.
class Autostart
{
public:
    // `exec` is the program to start; empty means the running program.
    Autostart(const QString &id, const QString &name, const QString &exec = QString());

    // The running program, named after its application name ("wakesong").
    static Autostart thisProgram(const QString &name);

    QString path() const;
    QByteArray entry() const;
    bool isEnabled() const;
    // Writes the entry atomically; false (and a reason) when it cannot.
    bool enable(QString *error = nullptr) const;
    // Removes the entry; true when none is left.
    bool disable() const;

private:
    QString m_id;
    QString m_name;
    QString m_exec;
};

} // namespace kh
