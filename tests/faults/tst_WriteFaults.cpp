// SPDX-License-Identifier: GPL-3.0-or-later
// Every file the suite writes, under each way a write fails on a real
// machine: a read-only folder, a full disk, the program killed midway. The
// file keeps its old contents whole; while the program lives, the user is
// told and what they typed or chose stays in it.
#include "FaultInjection.h"

#include "dawn/MainWindow.h"
#include "dawn/PlaylistFile.h"
#include "jotterly/NoteFile.h"
#include "jotterly/NoteWindow.h"
#include "jotterly/RelocationWindow.h"
#include "wakesong/dialogs/PlaylistEditor.h"
#include "wakesong/engine/AlarmEngine.h"
#include "wakesong/engine/AlarmSettings.h"
#include "wakesong/engine/Playlist.h"
#include "wakesong/window/MainWindow.h"

#include "common/core/ProgramFolder.h"
#include "common/core/SettingsStore.h"
#include "common/widgets/ClickLabel.h"

#include "DialogAnswerer.h"
#include "Sandbox.h"

#include <QElapsedTimer>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The values run from Note to Settings in this order: the data function loops over them and
// indexes its row names by them, and killedMidway hands a value to the child as a number that the
// child casts back.
enum Target { Note, Playlist, ChorusPlaylist, Settings };
enum Fault { ReadOnly, DiskFull, Killed };

// Only the first three targets are written from these bytes; the Settings target's old contents
// come from the two values saved in the test.
const QByteArray kOldNote("\"the old note\"\r\n");
// kOldList is one entry followed by CRLF, 16 bytes, so even the old contents alone are more than
// the 8 bytes the full-disk fault allows.
const QByteArray kOldList("/music/old.mp3\r\n");
const QString kNewSong = QStringLiteral("/music/Bach, Cello Suite 1.mp3");
const QString kTyped = QStringLiteral("Typed just now, and nowhere else yet.");

// A file that cannot be opened gives a marker rather than empty bytes, so it does not match an
// empty file.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// putBytes is true only when the open succeeds and every byte is written.
bool putBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QStringList entriesOf(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// The final return is reached only for a value outside the enum.
QString fileOf(Target target)
{
    switch (target) {
    case Note:
        return jotterly::NoteFile::path();
    case Playlist:
        return wakesong::AlarmSettings::playlistPath();
    case ChorusPlaylist:
        return dawn::PlaylistFile::filePath();
    case Settings:
        return kh::SettingsStore::fileFor(QStringLiteral("Kestrelholm"));
    }
    return QString();
}

// Far more than any limit the faults set: the write is cut inside it.
constexpr int kBig = 256 * 1024;

// The write of the killed program: what each program writes, only larger.
bool writeLarge(Target target)
{
    // longPath is 7 + 200 + 4 = 211 characters, so `many` holds 262144 / 211 = 1242 copies: about
    // 262,000 characters plus line ends, far past the child's 65,536-byte limit.
    const QString longPath = QStringLiteral("/music/") + QString(200, QLatin1Char('x')) + QStringLiteral(".mp3");
    const QStringList many(kBig / longPath.size(), longPath);
    switch (target) {
    case Note:
        return jotterly::NoteFile::write(fileOf(Note), QString(kBig, QLatin1Char('n')));
    case Playlist:
        return wakesong::AlarmSettings::writePlaylist(many);
    case ChorusPlaylist:
        return dawn::PlaylistFile::writeEntries(fileOf(ChorusPlaylist), many, nullptr);
    case Settings:
        return kh::SettingsStore::save(QStringLiteral("Kestrelholm"), QStringLiteral("Jotterly"), QStringLiteral("Top"),
                                       QString(kBig, QLatin1Char('7')));
    }
    return false;
}

} // namespace

// Each data row gets a fresh sandbox from init, which cleanup destroys. m_old holds the target
// file's bytes as they were just before the fault.
class TestWriteFaults : public QObject
{
    Q_OBJECT
    std::unique_ptr<khtest::Sandbox> m_box;
    QByteArray m_old;

    // Both folders are passed to the killed child, and the fault is applied to whichever of them
    // holds the target file.
    QString program() const { return m_box->file(QStringLiteral("program")); }
    QString config() const { return m_box->file(QStringLiteral("config")); }

private slots:
    void initTestCase()
    {
        // The answerer is started once for the whole run. The tests read the message boxes it
        // records and set the file name it hands back to the next file dialog.
        khtest::DialogAnswerer::start();
    }

    void init()
    {
        m_box = std::make_unique<khtest::Sandbox>();
        QVERIFY(m_box->isValid());
    }

    void cleanup()
    {
        m_box.reset();
    }

    // There are 4 targets times 3 faults, so 12 rows, named like "Notes.sts, full disk". The order
    // of the targets[] and faults[] names must match the enums.
    void fileKeepsItsOldContents_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("fault");
        const char *targets[] = {"Notes.sts", "playlist.sts", "playlist.dat", "settings"};
        const char *faults[] = {"read-only folder", "full disk", "killed midway"};
        for (int t = Note; t <= Settings; ++t) {
            for (int f = ReadOnly; f <= Killed; ++f)
                QTest::addRow("%s, %s", targets[t], faults[f]) << t << f;
        }
    }

    void fileKeepsItsOldContents()
    {
        QFETCH(int, target);
        QFETCH(int, fault);
        const Target t = Target(target);
        // What each program finds on disk before the fault.
        const QString jotterly = QStringLiteral("Kestrelholm");
        // With these two values saved, the settings file exists with known contents before the
        // fault.
        QVERIFY(kh::SettingsStore::save(jotterly, QStringLiteral("Jotterly"), QStringLiteral("Top"), QStringLiteral("1500")));
        QVERIFY(kh::SettingsStore::save(jotterly, QStringLiteral("Jotterly"), QStringLiteral("Left"), QStringLiteral("1500")));
        QVERIFY(putBytes(fileOf(Note), kOldNote));
        QVERIFY(putBytes(fileOf(Playlist), kOldList));
        QVERIFY(putBytes(fileOf(ChorusPlaylist), kOldList));
        // m_old is read after all setup, so later comparisons are against exactly what was on disk
        // when the fault began.
        m_old = bytesOf(fileOf(t));

        // A kill cannot be done in this process: the child runs the write and dies, and the parent
        // checks what it left behind.
        if (fault == Killed) {
            killedMidway(t);
            return;
        }
        const QString folder = t == Settings ? config() : program();
        std::unique_ptr<faults::ReadOnlyFolder> readOnly;
        std::unique_ptr<faults::DiskFull> full;
        if (fault == ReadOnly) {
            readOnly = std::make_unique<faults::ReadOnlyFolder>(folder);
            if (!readOnly->works())
                QSKIP("the folder stays writable: running as root without the right to give up "
                      "CAP_DAC_OVERRIDE, so a read-only folder cannot be made here");
        } else {
            // With an 8-byte limit, any write of this process that takes a file past 8 bytes fails
            // with EFBIG. That includes a temporary copy of the file.
            full = std::make_unique<faults::DiskFull>(8);
        }

        // Each helper drives one program's window so that it tries to save. It checks that exactly
        // one failure message appears and that the user's input survives.
        switch (t) {
        case Note:
            noteKeepsTheTypedText();
            break;
        case Playlist:
            editorKeepsTheList();
            break;
        case ChorusPlaylist:
            chorusKeepsTheSong();
            break;
        case Settings:
            relocationKeepsThePlace();
            break;
        }
        // The folder mode and the size limit are restored before reading and listing, so the
        // checks themselves are not hit by the fault.
        readOnly.reset();
        full.reset();
        QCOMPARE(bytesOf(fileOf(t)), m_old);
        // Nothing half-written is left beside it.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(QFileInfo(fileOf(t)).fileName()).size(), 1);
    }

private:
    void noteKeepsTheTypedText()
    {
        auto *note = new jotterly::NoteWindow;
        QVERIFY(note->load());
        note->show();
        note->textEdit()->setPlainText(kTyped);
        // close() returns false because the window refuses to close after its save fails, so the
        // note stays open with the text.
        QVERIFY(!note->close());
        QCOMPARE(khtest::DialogAnswerer::boxes().size(), 1);
        QVERIFY2(khtest::DialogAnswerer::boxes().first().text.contains(QStringLiteral("could not be saved")),
                 qPrintable(khtest::DialogAnswerer::boxes().first().text));
        QVERIFY(note->isVisible());
        QCOMPARE(note->noteText(), kTyped);
        QCOMPARE(bytesOf(fileOf(Note)), m_old);
        // The window stayed open, so it is destroyed here directly, with delete-on-close turned
        // off first.
        note->setAttribute(Qt::WA_DeleteOnClose, false);
        delete note;
    }

    void editorKeepsTheList()
    {
        wakesong::MainWindow mainWindow;
        wakesong::PlaylistEditor *editor = wakesong::PlaylistEditor::showModeless(&mainWindow);
        khtest::DialogAnswerer::setNextFileName(kNewSong);
        // The click opens the file dialog, which the answerer answers with kNewSong, so the list
        // gains a second entry.
        QTest::mouseClick(editor->findChild<kh::ClickLabel *>(QStringLiteral("addFileButton")), Qt::LeftButton);
        QCOMPARE(entriesOf(editor->findChild<QListWidget *>(QStringLiteral("entryList"))),
                 QStringList({QStringLiteral("/music/old.mp3"), kNewSong}));
        // The editor is expected to go away some time after close even though the save failed. The
        // QPointer turns null then, and QTRY_VERIFY waits for that.
        QPointer<wakesong::PlaylistEditor> alive(editor);
        editor->close();
        QCOMPARE(khtest::DialogAnswerer::boxes().size(), 1);
        QVERIFY2(khtest::DialogAnswerer::boxes().first().text.contains(QStringLiteral("could not be saved")),
                 qPrintable(khtest::DialogAnswerer::boxes().first().text));
        // The alarm plays the list as the user left it.
        QCOMPARE(mainWindow.alarmEngine()->playlist()->entries(), QStringList({QStringLiteral("/music/old.mp3"), kNewSong}));
        QTRY_VERIFY(!alive);
        QCOMPARE(bytesOf(fileOf(Playlist)), m_old);
    }

    void chorusKeepsTheSong()
    {
        dawn::MainWindow form(dawn::Edition::dawnchorus());
        khtest::DialogAnswerer::setNextFileName(kNewSong);
        // Here the add alone triggers the save: the failure message is expected right after the
        // click, with no close.
        form.findChild<kh::ClickLabel *>(QStringLiteral("addButton"))->click();
        QCOMPARE(khtest::DialogAnswerer::boxes().size(), 1);
        QVERIFY2(khtest::DialogAnswerer::boxes().first().text.contains(QStringLiteral("could not be saved")),
                 qPrintable(khtest::DialogAnswerer::boxes().first().text));
        QCOMPARE(entriesOf(form.findChild<QListWidget *>(QStringLiteral("playlist"))), QStringList({QStringLiteral("/music/old.mp3"), kNewSong}));
        QCOMPARE(bytesOf(fileOf(ChorusPlaylist)), m_old);
    }

    void relocationKeepsThePlace()
    {
        jotterly::RelocationWindow relocate;
        relocate.show();
        // The move comes before Done so the test can check that the failed store leaves the window
        // at the place the user chose.
        relocate.move(300, 200);
        relocate.findChild<QPushButton *>(QStringLiteral("doneButton"))->click();
        QCOMPARE(khtest::DialogAnswerer::boxes().size(), 1);
        QVERIFY2(khtest::DialogAnswerer::boxes().first().text.contains(QStringLiteral("could not be stored")),
                 qPrintable(khtest::DialogAnswerer::boxes().first().text));
        // The window stays where the user put it, to press "Done" again.
        QVERIFY(relocate.isVisible());
        QCOMPARE(relocate.pos(), QPoint(300, 200));
        QCOMPARE(bytesOf(fileOf(Settings)), m_old);
    }

    void killedMidway(Target target)
    {
        // The child is this same test binary, run again with KH_FAULT_CHILD set. main then runs
        // runKilledWriter instead of the tests.
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KH_FAULT_CHILD"), QString::number(target));
        env.insert(QStringLiteral("KH_FAULT_PROGRAM"), program());
        env.insert(QStringLiteral("KH_FAULT_CONFIG"), config());
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(60000));
        // CrashExit is expected because SIGXFSZ ends the child. A normal exit means the write was
        // never cut.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QCOMPARE(bytesOf(fileOf(target)), m_old);

        // The next write, once the disk takes it again, goes through: a lock
        // left by the killed program holds nobody up.
        QElapsedTimer waited;
        waited.start();
        QVERIFY(writeLarge(target));
        // Taking less than the lock wait shows that the write did not sit out a lock left behind
        // by the dead child.
        QVERIFY(waited.elapsed() < kh::SettingsStore::kLockWaitMsecs);
        // More than kBig / 2 = 131,072 bytes is well past the child's 65,536-byte cut, so the
        // large new contents reached disk.
        QVERIFY(bytesOf(fileOf(target)).size() > kBig / 2);
    }
};

// Started by killedMidway: the program that dies in the middle of its write.
static int runKilledWriter()
{
    // The child points at the parent's sandbox folders, so it writes the very file the parent then
    // checks.
    kh::ProgramFolder::setPath(qEnvironmentVariable("KH_FAULT_PROGRAM"));
    kh::SettingsStore::setFolder(qEnvironmentVariable("KH_FAULT_CONFIG"));
    // A cut at kBig / 4 = 65,536 bytes lands in the middle of writeLarge's roughly 256 KiB write.
    faults::dieWhenAFileGrowsPast(kBig / 4);
    writeLarge(Target(qEnvironmentVariableIntValue("KH_FAULT_CHILD")));
    return 0; // not killed: the parent sees a normal exit and fails
}

int main(int argc, char *argv[])
{
    // The environment variable picks the role. The child needs no widgets, so a QCoreApplication
    // is enough for it.
    if (qEnvironmentVariableIsSet("KH_FAULT_CHILD")) {
        QCoreApplication app(argc, argv);
        return runKilledWriter();
    }
    // The tests open real windows, so they need a QApplication.
    QApplication app(argc, argv);
    TestWriteFaults test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_WriteFaults.moc"
