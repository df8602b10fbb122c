#include "common/CommandLine.h"
#include "common/ProgramFolder.h"
#include "common/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace kh;

// Where the programs keep their files: beside themselves when run from a
// build or from a folder the user unpacked them into, in the user's data
// folder when installed.
class TestProgramFolderRule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The user's data folder of this test, away from the real one.
        QVERIFY(m_home.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath("data")));
        QCoreApplication::setOrganizationName("Kestrelholm");
        QCoreApplication::setApplicationName("jotterly");
    }
    void cleanup()
    {
        ProgramFolder::setInstalledBinFolder(QString());
        ProgramFolder::setPath(QString());
    }

    void runsInstalled_data()
    {
        QTest::addColumn<QString>("programFolder");
        QTest::addColumn<QString>("installedBin");
        QTest::addColumn<bool>("owned");
        QTest::addColumn<bool>("installed");
        QTest::newRow("build folder") << "/home/ann/kestrelholm/build/bin" << "/usr/local/bin" << true << false;
        QTest::newRow("unpacked into the user's folder") << "/home/ann/kh/usr/bin" << "/usr/bin" << true << false;
        QTest::newRow("unpacked by another user") << "/opt/kh/usr/bin" << "/usr/bin" << false << true;
        QTest::newRow("install prefix, ordinary user") << "/usr/bin" << "/usr/bin" << false << true;
        QTest::newRow("install prefix, root owns it") << "/usr/bin" << "/usr/bin" << true << true;
        QTest::newRow("local prefix") << "/usr/local/bin" << "/usr/local/bin" << true << true;
        QTest::newRow("prefix written with a slash") << "/usr/local/bin" << "/usr/local/bin/" << true << true;
        QTest::newRow("prefix reached through ..") << "/usr/local/share/../bin" << "/usr/local/bin" << true << true;
        QTest::newRow("same name, other folder") << "/home/ann/usr/local/bin" << "/usr/local/bin" << true << false;
        QTest::newRow("no prefix known") << "/home/ann/bin" << "" << true << false;
    }
    void runsInstalled()
    {
        QFETCH(QString, programFolder);
        QFETCH(QString, installedBin);
        QFETCH(bool, owned);
        QFETCH(bool, installed);
        QCOMPARE(ProgramFolder::runsInstalled(programFolder, installedBin, owned), installed);
    }

    // A link to the prefix's folder (a /bin that is /usr/bin) still counts.
    void prefixThroughALink()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("usr/bin"));
        QVERIFY(QFile::link(dir.filePath("usr/bin"), dir.filePath("bin")));
        QVERIFY(ProgramFolder::runsInstalled(dir.filePath("bin"), dir.filePath("usr/bin"), true));
        QVERIFY(!ProgramFolder::runsInstalled(dir.filePath("usr"), dir.filePath("usr/bin"), true));
    }

    // The test itself runs from the build: its files stay beside it, and the
    // program's own folder is where the binary is.
    void buildRunKeepsFilesBeside()
    {
        QCOMPARE(ProgramFolder::programPath(), QCoreApplication::applicationDirPath());
        QCOMPARE(ProgramFolder::path(), QCoreApplication::applicationDirPath());
    }

    // Installed, the files move to the user's data folder, one per program,
    // which the first write makes; reading finds them there again.
    void installedKeepsFilesInUserData()
    {
        ProgramFolder::setInstalledBinFolder(QCoreApplication::applicationDirPath());
        const QString folder = m_home.filePath("data/Kestrelholm/jotterly");
        QCOMPARE(ProgramFolder::path(), folder);
        QCOMPARE(ProgramFolder::file("Notes.sts"), folder + "/Notes.sts");
        QVERIFY(!QFileInfo::exists(folder));

        QString error;
        QVERIFY2(writeFileAtomically(ProgramFolder::file("Notes.sts"), "\"milk\"\r\n", &error), qPrintable(error));
        QByteArray back;
        QVERIFY(readWholeFile(ProgramFolder::file("Notes.sts"), &back));
        QCOMPARE(back, QByteArray("\"milk\"\r\n"));
        QVERIFY(!QFileInfo::exists(QCoreApplication::applicationDirPath() + "/Notes.sts"));
    }

    // Writing never makes a folder the user did not get from the rule: a
    // missing program folder stays missing.
    void prepareWriteLeavesOtherFoldersAlone()
    {
        QTemporaryDir dir;
        const QString gone = dir.filePath("gone");
        ProgramFolder::setPath(gone);
        ProgramFolder::prepareWrite(ProgramFolder::file("Notes.sts"));
        QVERIFY(!QFileInfo::exists(gone));
        ProgramFolder::setPath(QString());
        ProgramFolder::prepareWrite(dir.filePath("elsewhere/Notes.sts"));
        QVERIFY(!QFileInfo::exists(dir.filePath("elsewhere")));
    }

    void helpText_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("usage");
        QTest::newRow("plain program") << "jotterly" << "";
        QTest::newRow("with switches") << "glimmerreel.scr" << "/c opens the setup";
    }
    void helpText()
    {
        QFETCH(QString, program);
        QFETCH(QString, usage);
        const QString text = CommandLine::helpText(program, "What it does.", usage);
        QVERIFY2(text.startsWith("Usage: " + program + " [options]"), qPrintable(text));
        QVERIFY(text.contains("What it does."));
        QVERIFY(text.contains("--help"));
        QVERIFY(text.contains("--version"));
        QCOMPARE(text.contains(usage), true);
    }

private:
    QTemporaryDir m_home;
};

QTEST_GUILESS_MAIN(TestProgramFolderRule)
#include "tst_ProgramFolderRule.moc"
