// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

#ifndef KH_VERSION
// Used only when the build does not define KH_VERSION.
#define KH_VERSION "1.0"
#endif

namespace kh {

namespace {
// Only helpText uses this parser, to print help, version, each command as an option and the
// optional switch argument; parse() does its own matching.
void prepare(QCommandLineParser &parser, const QString &description, const QString &usage,
             const QList<RemoteCommand> &commands)
{
    parser.setApplicationDescription(description);
    parser.addHelpOption();
    parser.addVersionOption();
    for (const RemoteCommand &command : commands)
        parser.addOption(QCommandLineOption(command.name, command.help));
    if (!usage.isEmpty())
        parser.addPositionalArgument(QStringLiteral("switch"), usage, QStringLiteral("[switch]"));
}
} // namespace

CommandLine::Request CommandLine::parse(const QStringList &arguments, const QList<RemoteCommand> &commands)
{
    // The first question asked is answered, whatever else is given.
    for (const QString &arg : arguments) {
        // This pass runs before any command is looked at, so "--stop --help" answers the help;
        // whichever of the two comes first wins.
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h"))
            return {Asked::Help, QString()};
        if (arg == QLatin1String("--version"))
            return {Asked::Version, QString()};
    }
    Request request;
    for (const QString &arg : arguments) {
        // Only arguments starting with two dashes can be commands; "-stop", "stop" and "--stop=x"
        // never match a command name.
        if (!arg.startsWith(QLatin1String("--")))
            continue;
        for (const RemoteCommand &command : commands) {
            if (arg.mid(2) != command.name)
                continue;
            // Repeating the same command keeps the request, but a second, different command makes
            // it a Conflict at once, e.g. "--stop --snooze".
            if (request.what == Asked::Command && request.command != command.name)
                return {Asked::Conflict, QString()};
            request = {Asked::Command, command.name};
        }
    }
    // With no command matched, this is Start with an empty command.
    return request;
}

QStringList CommandLine::arguments(int argc, char *argv[])
{
    QStringList list;
    // Index 0 is the program's own name and is skipped; each argument is decoded with the local
    // 8-bit encoding.
    for (int i = 1; i < argc; ++i)
        list.append(QString::fromLocal8Bit(argv[i]));
    return list;
}

QString CommandLine::version()
{
    return QStringLiteral(KH_VERSION);
}

QString CommandLine::helpText(const QString &programName, const QString &description, const QString &usage,
                              const QList<RemoteCommand> &commands)
{
    QCommandLineParser parser;
    prepare(parser, description, usage, commands);
    QString text = parser.helpText();
    // The parser names the program by the path it was started with.
    const int end = text.indexOf(QLatin1Char(' '), 7);
    if (text.startsWith(QLatin1String("Usage: ")) && end > 0)
        text.replace(7, end - 7, programName);
    return text;
}

int CommandLine::answerStandardOptions(int argc, char *argv[], const QString &programName,
                                       const QString &description, const QString &usage,
                                       const QList<RemoteCommand> &commands)
{
    // parse() gets no commands here, so a command never stops the answer; only help or version do.
    const Asked what = parse(arguments(argc, argv)).what;
    if (what != Asked::Help && what != Asked::Version)
        return -1;
    // A plain core application: the answer needs no display.
    QCoreApplication core(argc, argv);
    QCoreApplication::setApplicationName(programName);
    QCoreApplication::setApplicationVersion(version());
    const QString text = what == Asked::Help ? helpText(programName, description, usage, commands)
                                             : programName + QLatin1Char(' ') + version() + QLatin1Char('\n');
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
    // Exit status 0: the question was answered and the program should not start.
    return 0;
}

} // namespace kh
