// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kh {

// A switch that asks the running copy of a program to do something, as
// "--stop" asks it to silence a sounding alarm. Never starts a copy.
struct RemoteCommand
{
    QString name;     // the switch without its dashes, also the word sent
    QString help;     // its line in --help
    QString idleNote; // what is printed when the running copy had nothing to do
    // Having nothing to do is a failure (exit status 1, note on standard
    // error), as for a snooze with nothing sounding.
    bool idleFails = false;
};

// The standard answers every program gives on its command line: --help (-h)
// prints usage, --version the suite's version. Every other argument is left
// alone for the program. Runs before the application object exists, so a
// question on a machine without a display is still answered.
class CommandLine
{
public:
    enum class Asked {
        Start,    // nothing of ours: the program starts as usual
        Help,     // --help or -h, wherever it stands
        Version,  // --version
        Command,  // one of the program's commands, in `command`
        Conflict, // two different commands at once
    };
    struct Request
    {
        Asked what = Asked::Start;
        QString command;
    };

    // What the arguments (without the program's own name) ask of a program
    // that takes `commands`. The first of --help and --version is answered
    // before any command; a command given twice counts once; every argument
    // not named here is the program's own (or the toolkit's).
    static Request parse(const QStringList &arguments, const QList<RemoteCommand> &commands = {});

    // The arguments after the program's name, as parse() takes them.
    static QStringList arguments(int argc, char *argv[]);

    // Returns the exit status when --help, -h or --version was asked and
    // answered, else -1: then the program starts as usual. `usage` names
    // the program's own arguments, if any, for the help text; `commands`
    // are listed with the options.
    static int answerStandardOptions(int argc, char *argv[], const QString &programName,
                                     const QString &description, const QString &usage = QString(),
                                     const QList<RemoteCommand> &commands = {});

    // The help text for a program (what --help prints).
    static QString helpText(const QString &programName, const QString &description,
                            const QString &usage = QString(), const QList<RemoteCommand> &commands = {});

    static QString version();
};

} // namespace kh
