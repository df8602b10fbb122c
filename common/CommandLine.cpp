/*
 * Answers --help, -h and --version by scanning argv directly, before any application object
 * exists. Only when one is found does it build a plain QCoreApplication and print either
 * QCommandLineParser's help text, with the program's name put in place of its path, or the name
 * and version. Otherwise it returns -1 and the program starts normally.
 */
#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

#ifndef KH_VERSION
// Used when the build defines no version of its own.
#define KH_VERSION "1.0"
#endif

namespace kh {

namespace {
enum class Asked { Nothing, Help, Version };

// Arguments are checked from argv[1] in order and the first match wins: "prog --version --help"
// prints the version.
Asked asked(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--help" || arg == "-h")
            return Asked::Help;
        if (arg == "--version")
            return Asked::Version;
    }
    return Asked::Nothing;
}

void prepare(QCommandLineParser &parser, const QString &description, const QString &usage)
{
    parser.setApplicationDescription(description);
    parser.addHelpOption();
    parser.addVersionOption();
    // The "[switch]" positional argument appears in the help only for programs that pass usage
    // text.
    if (!usage.isEmpty())
        parser.addPositionalArgument(QStringLiteral("switch"), usage, QStringLiteral("[switch]"));
}
} // namespace

QString CommandLine::version()
{
    return QStringLiteral(KH_VERSION);
}

QString CommandLine::helpText(const QString &programName, const QString &description, const QString &usage)
{
    QCommandLineParser parser;
    prepare(parser, description, usage);
    QString text = parser.helpText();
    // The parser names the program by the path it was started with.
    const int end = text.indexOf(QLatin1Char(' '), 7);
    if (text.startsWith(QLatin1String("Usage: ")) && end > 0)
        text.replace(7, end - 7, programName);
    return text;
}

int CommandLine::answerStandardOptions(int argc, char *argv[], const QString &programName,
                                       const QString &description, const QString &usage)
{
    const Asked what = asked(argc, argv);
    if (what == Asked::Nothing)
        return -1;
    // A plain core application: the answer needs no display.
    QCoreApplication core(argc, argv);
    QCoreApplication::setApplicationName(programName);
    QCoreApplication::setApplicationVersion(version());
    const QString text = what == Asked::Help ? helpText(programName, description, usage)
                                             : programName + QLatin1Char(' ') + version() + QLatin1Char('\n');
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
    return 0;
}

} // namespace kh
