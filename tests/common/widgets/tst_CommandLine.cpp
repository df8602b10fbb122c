// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/core/CommandLine.h"
#include "common/widgets/Application.h"

#include <QtTest>

using kh::CommandLine;
using kh::RemoteCommand;

// Lets QTest::addColumn and QFETCH carry CommandLine::Asked values through the data table; without
// it the column of that type would not compile.
Q_DECLARE_METATYPE(CommandLine::Asked)

// What a command line asks: --help and --version as always, one of the
// program's commands for its running copy, or a plain start.
class TestCommandLine : public QObject
{
    Q_OBJECT

private:
    // The command list handed to parse and helpText: "show" with an empty third string and "stop"
    // with "nothing sounded.". Only switches named here can come out as Command.
    static QList<RemoteCommand> alarmCommands()
    {
        return {{"show", "Show the main window.", QString()}, {"stop", "Silence the alarm.", "nothing sounded."}};
    }

private slots:
    // Each row is a command line without the program name, the Asked it must come to, and the
    // command expected, which is empty for anything but Command. The rows fix the precedence.
    // --help, -h and --version win over commands wherever they stand. Two different commands give
    // Conflict, while the same one twice is still Command. Unknown switches are passed over.
    void parse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CommandLine::Asked>("what");
        QTest::addColumn<QString>("command");
        using A = CommandLine::Asked;
        QTest::newRow("nothing") << QStringList{} << A::Start << "";
        QTest::newRow("show") << QStringList{"--show"} << A::Command << "show";
        QTest::newRow("stop") << QStringList{"--stop"} << A::Command << "stop";
        QTest::newRow("twice the same") << QStringList{"--stop", "--stop"} << A::Command << "stop";
        QTest::newRow("two commands") << QStringList{"--show", "--stop"} << A::Conflict << "";
        // The toolkit's own -platform option and its value "xcb" are stepped over, so --stop after
        // them still counts.
        QTest::newRow("with a toolkit option") << QStringList{"-platform", "xcb", "--stop"} << A::Command << "stop";
        QTest::newRow("help first") << QStringList{"--help", "--stop"} << A::Help << "";
        QTest::newRow("help after a command") << QStringList{"--stop", "--help"} << A::Help << "";
        QTest::newRow("short help") << QStringList{"--show", "-h"} << A::Help << "";
        QTest::newRow("version") << QStringList{"--stop", "--version"} << A::Version << "";
        // With both standard switches, as in --version --help, the answer is Version.
        QTest::newRow("version before help") << QStringList{"--version", "--help"} << A::Version << "";
        // Help also wins over a pair of commands that would otherwise conflict.
        QTest::newRow("help before two commands") << QStringList{"--help", "--show", "--stop"} << A::Help << "";
        QTest::newRow("unknown switch") << QStringList{"--frobnicate"} << A::Start << "";
        // Matching is exact. A misspelling, a single dash, no dashes, an attached value or other
        // letter case all fall back to a plain Start.
        QTest::newRow("misspelt command") << QStringList{"--stpo"} << A::Start << "";
        QTest::newRow("single dash") << QStringList{"-stop"} << A::Start << "";
        QTest::newRow("without dashes") << QStringList{"stop"} << A::Start << "";
        // Not the command: a value it cannot take would be silently lost.
        QTest::newRow("with a value") << QStringList{"--stop=now"} << A::Start << "";
        QTest::newRow("other case") << QStringList{"--STOP"} << A::Start << "";
        QTest::newRow("unknown beside a command") << QStringList{"--frobnicate", "--show"} << A::Command << "show";
        // The "/s" form is not a switch parse knows, so it too is a plain Start.
        QTest::newRow("a screen saver switch") << QStringList{"/s"} << A::Start << "";
    }
    // Runs one row: it parses the arguments against alarmCommands and compares both fields of the
    // returned Request.
    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLine::Asked, what);
        QFETCH(QString, command);
        const CommandLine::Request request = CommandLine::parse(arguments, alarmCommands());
        QCOMPARE(request.what, what);
        QCOMPARE(request.command, command);
    }

    // A program without commands: its switches mean nothing here.
    void noCommands()
    {
        // With no command list, --stop means nothing and the start is plain. --help keeps its
        // meaning even next to --show.
        QCOMPARE(CommandLine::parse({"--stop"}).what, CommandLine::Asked::Start);
        QCOMPARE(CommandLine::parse({"--show", "--help"}).what, CommandLine::Asked::Help);
    }

    // A program that needs screen positions, started in a session that offers
    // Wayland, X11 or both, with or without the user's own choice.
    void platformForScreenPositions_data()
    {
        QTest::addColumn<QByteArray>("qpa");
        QTest::addColumn<QByteArray>("wayland");
        QTest::addColumn<QByteArray>("x11");
        QTest::addColumn<QByteArray>("chosen");
        QTest::newRow("Wayland with Xwayland") << QByteArray() << QByteArray("wayland-1") << QByteArray(":0")
                                               << QByteArray("xcb");
        QTest::newRow("Wayland alone") << QByteArray() << QByteArray("wayland-1") << QByteArray() << QByteArray();
        QTest::newRow("X11 alone") << QByteArray() << QByteArray() << QByteArray(":0") << QByteArray();
        QTest::newRow("the user's Wayland") << QByteArray("wayland") << QByteArray("wayland-1") << QByteArray(":0")
                                            << QByteArray();
        QTest::newRow("the user's offscreen") << QByteArray("offscreen") << QByteArray() << QByteArray(":0")
                                              << QByteArray();
        QTest::newRow("no display") << QByteArray() << QByteArray() << QByteArray() << QByteArray();
    }
    void platformForScreenPositions()
    {
        QFETCH(QByteArray, qpa);
        QFETCH(QByteArray, wayland);
        QFETCH(QByteArray, x11);
        QFETCH(QByteArray, chosen);
        QCOMPARE(kh::platformForScreenPositions(qpa, wayland, x11), chosen);
    }

    // The help text must open with a usage line for the given program name. It must name both
    // standard switches, and each command's switch with its description. A program given no
    // commands must not list --stop.
    void helpListsTheCommands()
    {
        const QString text = CommandLine::helpText("wakesong", "A tray alarm clock.", QString(), alarmCommands());
        QVERIFY2(text.startsWith("Usage: wakesong [options]"), qPrintable(text));
        for (const QString &line : {QString("--help"), QString("--version"), QString("--show"),
                                    QString("Show the main window."), QString("--stop"),
                                    QString("Silence the alarm.")})
            QVERIFY2(text.contains(line), qPrintable(line + " missing in:\n" + text));
        QVERIFY(!CommandLine::helpText("keymint", "Passwords.").contains("--stop"));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_CommandLine.moc"
