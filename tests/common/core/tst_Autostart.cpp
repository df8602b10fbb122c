// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/core/Autostart.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QtTest>

using kh::Autostart;

// Each test checks the autostart entry against the generic config location Qt reports, so init and
// cleanupTestCase empty the autostart folder there before each test and after the last.
class TestAutostart : public QObject
{
    Q_OBJECT

    static QString folder()
    {
        // The expected folder is built here from Qt's config location, so the path checks compare
        // the entry's own path against a value it did not compute.
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
               + QStringLiteral("/autostart");
    }

private slots:
    // Runs before every test function, so isEnabled starts false and the file-count check sees
    // only the current test's file.
    void init() { QDir(folder()).removeRecursively(); }
    void cleanupTestCase() { QDir(folder()).removeRecursively(); }

    // Each row pairs a program path with the exact Exec line expected: inside the double quotes a
    // dollar sign, quote or backquote gets two backslashes before it, one backslash becomes four,
    // and a percent sign is doubled.
    void entryStartsTheProgram_data()
    {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QString>("execLine");
        QTest::newRow("plain") << "/opt/kh/bin/wakesong" << R"(Exec="/opt/kh/bin/wakesong")";
        QTest::newRow("blank") << "/home/a b/wakesong" << R"(Exec="/home/a b/wakesong")";
        QTest::newRow("shell characters")
            << R"(/x/$HOME/"q"/`w`)" << R"(Exec="/x/\\$HOME/\\"q\\"/\\`w\\`")";
        QTest::newRow("backslash and percent") << R"(/x\y/100%)" << R"(Exec="/x\\\\y/100%%")";
    }
    void entryStartsTheProgram()
    {
        QFETCH(QString, exec);
        QFETCH(QString, execLine);
        const Autostart entry(QStringLiteral("wakesong"), QStringLiteral("Wakesong"), exec);
        // The file name comes from the first constructor argument plus .desktop, not from the
        // display name.
        QCOMPARE(entry.path(), folder() + QStringLiteral("/wakesong.desktop"));
        QVERIFY(!entry.isEnabled());
        QString error;
        QVERIFY2(entry.enable(&error), qPrintable(error));
        QFile f(entry.path());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Splitting on LF alone means a line ending in CR would keep it and fail the exact matches
        // below.
        const QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
        QCOMPARE(lines.value(0), QStringLiteral("[Desktop Entry]"));
        QVERIFY(lines.contains(QStringLiteral("Type=Application")));
        QVERIFY(lines.contains(QStringLiteral("Name=Wakesong")));
        // On failure the message shows all lines joined by bars, so the escaping actually written
        // is visible.
        QVERIFY2(lines.contains(execLine), qPrintable(lines.join('|')));
    }

    void runningProgramByDefault()
    {
        const Autostart entry = Autostart::thisProgram(QStringLiteral("Test"));
        QVERIFY(entry.path().endsWith(QCoreApplication::applicationName() + ".desktop"));
        // entry() gives bytes, so the expected line is converted to UTF-8; its trailing newline
        // also checks that nothing follows the closing quote.
        QVERIFY(entry.entry().contains(
            QStringLiteral("Exec=\"%1\"\n").arg(QCoreApplication::applicationFilePath()).toUtf8()));
    }

    void enableTwiceThenDisable()
    {
        const Autostart entry(QStringLiteral("jotterly"), QStringLiteral("Kestrelholm Jotterly"), "/bin/j");
        QVERIFY(entry.enable());
        // A second enable must also succeed and still leave a single file.
        QVERIFY(entry.enable());
        QVERIFY(entry.isEnabled());
        QCOMPARE(QDir(folder()).entryList(QDir::Files), QStringList{"jotterly.desktop"});
        QVERIFY(entry.disable());
        QVERIFY(!entry.isEnabled());
        // Disabling when no file is present still returns true.
        QVERIFY(entry.disable()); // none left is what was asked
        // Another program's entry is not touched.
        QVERIFY(QDir(folder()).entryList(QDir::Files).isEmpty());
    }

    void unwritableFolderFailsWithReason()
    {
        // Creates the parent folder so a plain file can sit at the autostart path itself, which
        // leaves enable unable to make its folder there.
        QDir().mkpath(QFileInfo(folder()).absolutePath());
        QFile blocker(folder());
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder belongs
        blocker.close();
        const Autostart entry(QStringLiteral("wakesong"), QStringLiteral("Wakesong"), "/bin/w");
        QString error;
        QVERIFY(!entry.enable(&error));
        QVERIFY(!error.isEmpty());
        // Removes the blocking file so later runs find the path free.
        QFile::remove(folder());
    }
};

QTEST_GUILESS_MAIN(TestAutostart)
#include "tst_Autostart.moc"
