#pragma once

#include <QString>

namespace kh {

// The standard answers every program gives on its command line: --help (-h)
// prints usage, --version the suite's version. Every other argument is left
// alone for the program. Runs before the application object exists, so a
// question on a machine without a display is still answered.
class CommandLine
{
public:
    // Returns the exit status when --help, -h or --version was asked and
    // answered, else -1: then the program starts as usual. `usage` names
    // the program's own arguments, if any, for the help text.
    static int answerStandardOptions(int argc, char *argv[], const QString &programName,
                                     const QString &description, const QString &usage = QString());

    // The help text for a program (what --help prints).
    static QString helpText(const QString &programName, const QString &description,
                            const QString &usage = QString());

    static QString version();
};

} // namespace kh
