// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/core/CommandLine.h"
#include "common/core/ProgramFolder.h"
#include "common/core/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace kh;

// Makes a folder take no new files for as long as it lives: without write
// permission for an ordinary user; root writes there regardless, so for root
// the folder is also mounted read-only onto itself. Checked by trying to
// make a file, the one test both respect.
class ReadOnly
{
public:
    explicit ReadOnly(const QString &folder)
        : m_folder(folder)
    {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                          | QFile::ReadOther | QFile::ExeOther);
        if (canMakeFile())
            m_mounted = run({"--bind", folder, folder}) && run({"-o", "remount,bind,ro", folder, folder});
        m_readOnly = !canMakeFile();
    }
    ~ReadOnly()
    {
        if (m_mounted)
            QProcess::execute("umount", {m_folder});
        QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    bool isReadOnly() const { return m_readOnly; }

private:
    bool canMakeFile() const
    {
        QFile probe(m_folder + "/probe");
        if (!probe.open(QIODevice::WriteOnly))
            return false;
        probe.remove();
        return true;
    }
    static bool run(const QStringList &args)
    {
        QProcess mount;
        mount.start("mount", args);
        return mount.waitForFinished(10000) && mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0;
    }

    QString m_folder;
    bool m_mounted = false;
    bool m_readOnly = false;
};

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
    void init()
    {
        // Each test starts with an empty data folder.
        QVERIFY(QDir(m_home.filePath("data")).removeRecursively());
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
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("installed");
        QTest::newRow("build folder") << "/home/ann/kestrelholm/build/bin" << "/usr/local/bin" << true << true << false;
        QTest::newRow("unpacked into the user's folder") << "/home/ann/kh/usr/bin" << "/usr/bin" << true << true << false;
        QTest::newRow("unpacked by another user") << "/opt/kh/usr/bin" << "/usr/bin" << false << true << true;
        QTest::newRow("install prefix, ordinary user") << "/usr/bin" << "/usr/bin" << false << false << true;
        QTest::newRow("install prefix, root owns it") << "/usr/bin" << "/usr/bin" << true << true << true;
        QTest::newRow("local prefix") << "/usr/local/bin" << "/usr/local/bin" << true << true << true;
        QTest::newRow("prefix written with a slash") << "/usr/local/bin" << "/usr/local/bin/" << true << true << true;
        QTest::newRow("prefix reached through ..") << "/usr/local/share/../bin" << "/usr/local/bin" << true << true << true;
        QTest::newRow("same name, other folder") << "/home/ann/usr/local/bin" << "/usr/local/bin" << true << true << false;
        QTest::newRow("no prefix known") << "/home/ann/bin" << "" << true << true << false;
        // The user's own folder that takes no files: a read-only mount, an
        // unpacked image, a folder made read-only.
        QTest::newRow("user's folder, read-only") << "/media/ann/stick/kh" << "/usr/bin" << true << false << true;
        QTest::newRow("build folder, read-only") << "/home/ann/kestrelholm/build/bin" << "/usr/local/bin" << true << false
                                                 << true;
        QTest::newRow("no prefix known, read-only") << "/home/ann/bin" << "" << true << false << true;
    }
    void runsInstalled()
    {
        QFETCH(QString, programFolder);
        QFETCH(QString, installedBin);
        QFETCH(bool, owned);
        QFETCH(bool, writable);
        QFETCH(bool, installed);
        QCOMPARE(ProgramFolder::runsInstalled(programFolder, installedBin, owned, writable), installed);
        if (writable)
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

    // A folder of the user's that takes no new file: the program keeps its
    // files in the user's data folder. A note already beside it is read from
    // there until the first save puts one into the data folder; from then on
    // that one is read. Nothing is lost on the way.
    void readOnlyFolderKeepsFilesInUserData()
    {
        QTemporaryDir program;
        QVERIFY(program.isValid());
        const QString folder = program.path();
        const QString dataFolder = m_home.filePath("data/Kestrelholm/jotterly");
        QCOMPARE(ProgramFolder::folderFor(folder), folder);
        QCOMPARE(ProgramFolder::currentFolderFor(folder), folder);
        QVERIFY(ProgramFolder::takesNewFiles(folder));
        QVERIFY(writeFileAtomically(program.filePath("Notes.sts"), "\"beside\"\r\n"));
        QCOMPARE(ProgramFolder::fileToReadFor(folder, "Notes.sts"), program.filePath("Notes.sts"));

        ReadOnly readOnly(folder);
        if (!readOnly.isReadOnly())
            QSKIP("no read-only folder can be made here (root without a mount)");

        QVERIFY(!ProgramFolder::takesNewFiles(folder));
        QCOMPARE(ProgramFolder::folderFor(folder), dataFolder);
        // Bare song names in a playlist are still looked for beside the program.
        QCOMPARE(ProgramFolder::currentFolderFor(folder), folder);
        const QString beside = ProgramFolder::fileToReadFor(folder, "Notes.sts");
        QCOMPARE(beside, program.filePath("Notes.sts"));
        QByteArray back;
        QVERIFY(readWholeFile(beside, &back));
        QCOMPARE(back, QByteArray("\"beside\"\r\n"));
        // A file that lies nowhere is looked for where it would be written.
        QCOMPARE(ProgramFolder::fileToReadFor(folder, "playlist.dat"), dataFolder + "/playlist.dat");

        // The first save goes to the data folder; it is read from then on,
        // and the file beside the program is left as it was.
        QVERIFY(QDir().mkpath(dataFolder));
        QString error;
        QVERIFY2(writeFileAtomically(dataFolder + "/Notes.sts", "\"saved\"\r\n", &error), qPrintable(error));
        QCOMPARE(ProgramFolder::fileToReadFor(folder, "Notes.sts"), dataFolder + "/Notes.sts");
        QVERIFY(readWholeFile(program.filePath("Notes.sts"), &back));
        QCOMPARE(back, QByteArray("\"beside\"\r\n"));
    }

    // Files beside an installed program are not the user's: a note lying
    // in the prefix's folder, or in a folder another user owns, is never read.
    void installedProgramDoesNotReadBeside()
    {
        QTemporaryDir program;
        QVERIFY(program.isValid());
        QVERIFY(writeFileAtomically(program.filePath("Notes.sts"), "\"not mine\"\r\n"));
        const QString kept = m_home.filePath("data/Kestrelholm/jotterly/Notes.sts");

        ProgramFolder::setInstalledBinFolder(program.path());
        QCOMPARE(ProgramFolder::fileToReadFor(program.path(), "Notes.sts"), kept);
        QCOMPARE(ProgramFolder::currentFolderFor(program.path()), m_home.filePath("data/Kestrelholm/jotterly"));
        ProgramFolder::setInstalledBinFolder(QString());
        QCOMPARE(ProgramFolder::fileToReadFor(program.path(), "Notes.sts"), program.filePath("Notes.sts"));

        if (::geteuid() != 0)
            QSKIP("only root can give a folder to another user");
        QVERIFY(::chown(QFile::encodeName(program.path()).constData(), 65534, 65534) == 0);
        QCOMPARE(ProgramFolder::fileToReadFor(program.path(), "Notes.sts"), kept);
        QVERIFY(::chown(QFile::encodeName(program.path()).constData(), 0, 0) == 0);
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
