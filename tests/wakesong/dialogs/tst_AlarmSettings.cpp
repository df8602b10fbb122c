// SPDX-License-Identifier: GPL-3.0-or-later
#include "wakesong/dialogs/WakeTime.h"
#include "wakesong/engine/AlarmSettings.h"

#include "common/core/ProgramFolder.h"
#include "common/core/SettingsStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using wakesong::AlarmSettings;
using wakesong::WakeTime;

// Tests the day, fade and playlist storage of AlarmSettings and WakeTime::compose, each test
// function against a fresh temporary program folder and settings store.
class TestAlarmSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void emptyStoreReadsEmpty();
    void dayRoundTrip_data();
    void dayRoundTrip();
    void daysAreReadUnderAnyCaseOfTheSection();
    void fadeRoundTrip();
    void dayNamesMapToKeys_data();
    void dayNamesMapToKeys();

    void threeEntriesWrittenInCrLfAndReadBack();
    void entryReadsBackAsWritten_data();
    void entryReadsBackAsWritten();
    void commaWithQuoteIsRefusedAndKeepsTheFile();
    void emptyFileReadsAsEmptyList();
    void missingFileFailsWithReason();
    void blankLineGivesEmptyEntry();
    void readAppendsToWhatTheListHolds();
    void failedWriteSaysWhy();

    void wakeTimeShaped_data();
    void wakeTimeShaped();
    void wakeTimeRefused_data();
    void wakeTimeRefused();

private:
    QByteArray fileBytes() const;
    void writeFile(const QByteArray &bytes) const;

    // Made in init() and deleted in cleanup(), so each test function gets its own folder.
    QTemporaryDir *m_dir = nullptr;
};

// This does what Sandbox does, without the dialog answerer or the clock. When the folder is not
// valid, the QVERIFY returns before either path is set.
void TestAlarmSettings::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    QDir(m_dir->path()).mkpath(QStringLiteral("program"));
    QDir(m_dir->path()).mkpath(QStringLiteral("config"));
    kh::ProgramFolder::setPath(m_dir->filePath(QStringLiteral("program")));
    kh::SettingsStore::setFolder(m_dir->filePath(QStringLiteral("config")));
}

void TestAlarmSettings::cleanup()
{
    // The paths are cleared before the folder is deleted, so nothing resolves into a removed
    // folder.
    kh::ProgramFolder::setPath(QString());
    kh::SettingsStore::setFolder(QString());
    delete m_dir;
    m_dir = nullptr;
}

// Returns "<missing>" rather than an empty array, so a comparison tells an absent playlist from an
// empty one.
QByteArray TestAlarmSettings::fileBytes() const
{
    QFile f(AlarmSettings::playlistPath());
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

void TestAlarmSettings::writeFile(const QByteArray &bytes) const
{
    QFile f(AlarmSettings::playlistPath());
    // A failing QVERIFY here returns only from this helper. The failure is recorded, but the
    // calling test goes on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void TestAlarmSettings::emptyStoreReadsEmpty()
{
    // With nothing stored, every day key and the fade read as empty strings.
    for (const QString &key : AlarmSettings::dayKeys())
        QCOMPARE(AlarmSettings::readDay(key), QString());
    QCOMPARE(AlarmSettings::readFade(), QString());
}

void TestAlarmSettings::dayRoundTrip_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    // Day texts are stored as given: "0", a one-digit minute and surrounding blanks all come back
    // unchanged.
    QTest::newRow("time") << "mon" << "7:30:00 AM";
    QTest::newRow("disabled") << "wen" << "0";
    QTest::newRow("hand-typed, kept verbatim") << "sat" << "7:5:00 AM";
    QTest::newRow("blanks kept") << "sun" << " 12:00:00 PM ";
}

void TestAlarmSettings::dayRoundTrip()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QVERIFY(AlarmSettings::storeDay(key, text));
    QCOMPARE(AlarmSettings::readDay(key), text);
    // The other days stay unwritten.
    for (const QString &other : AlarmSettings::dayKeys()) {
        // Only the key written may change. Every other day must still read empty.
        if (other != key)
            QCOMPARE(AlarmSettings::readDay(other), QString());
    }
}

void TestAlarmSettings::daysAreReadUnderAnyCaseOfTheSection()
{
    // Written by hand under "Settings", read back by the day reader (which
    // asks for "settings") and under other spellings too.
    QVERIFY(kh::SettingsStore::save(QStringLiteral("Kestrelholm Wakesong"), QStringLiteral("Settings"),
                                    QStringLiteral("thu"), QStringLiteral("6:45:00 AM")));
    // The reader finds a value that was saved under a section spelled differently, and a lookup
    // with every name in another case finds it too.
    QCOMPARE(AlarmSettings::readDay(QStringLiteral("thu")), QStringLiteral("6:45:00 AM"));
    QCOMPARE(kh::SettingsStore::get(QStringLiteral("kestrelholm wakesong"), QStringLiteral("SETTINGS"),
                                    QStringLiteral("THU")),
             QStringLiteral("6:45:00 AM"));

    // And a write through the class lands in the same section, not a second one.
    QVERIFY(AlarmSettings::storeDay(QStringLiteral("thu"), QStringLiteral("0")));
    // The new value is read under yet another spelling, which shows that the class wrote into the
    // section that already existed.
    QCOMPARE(kh::SettingsStore::get(QStringLiteral("Kestrelholm Wakesong"), QStringLiteral("settings"),
                                    QStringLiteral("thu")),
             QStringLiteral("0"));
}

void TestAlarmSettings::fadeRoundTrip()
{
    // A signed value goes through as text, and a later store replaces it.
    QVERIFY(AlarmSettings::storeFade(QStringLiteral("-2000")));
    QCOMPARE(AlarmSettings::readFade(), QStringLiteral("-2000"));
    QVERIFY(AlarmSettings::storeFade(QStringLiteral("0")));
    QCOMPARE(AlarmSettings::readFade(), QStringLiteral("0"));
    // The fade is expected under the key "Fadein" of the "Settings" section.
    QCOMPARE(kh::SettingsStore::get(QStringLiteral("Kestrelholm Wakesong"), QStringLiteral("Settings"),
                                    QStringLiteral("Fadein")),
             QStringLiteral("0"));
}

void TestAlarmSettings::dayNamesMapToKeys_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");
    QTest::newRow("Sunday") << "Sunday" << "sun";
    QTest::newRow("Monday") << "Monday" << "mon";
    QTest::newRow("Tuesday") << "Tuesday" << "tue";
    QTest::newRow("Wensday") << "Wensday" << "wen";
    QTest::newRow("Thursday") << "Thursday" << "thu";
    QTest::newRow("Friday") << "Friday" << "fri";
    QTest::newRow("Saturday") << "Saturday" << "sat";
    // Only the table's exact spellings map to a key. Any other name, including "Wednesday" or a
    // lower-case "sunday", gives an empty key.
    QTest::newRow("correct spelling is not the panel's") << "Wednesday" << "";
    QTest::newRow("case matters") << "sunday" << "";
}

void TestAlarmSettings::dayNamesMapToKeys()
{
    QFETCH(QString, name);
    QFETCH(QString, key);
    QCOMPARE(AlarmSettings::keyForDayName(name), key);
}

void TestAlarmSettings::threeEntriesWrittenInCrLfAndReadBack()
{
    const QStringList entries{QStringLiteral("/music/a.mp3"), QStringLiteral("/music/b c.wav"),
                              QStringLiteral("/music/Ärger.ogg")};
    QString error;
    QVERIFY2(AlarmSettings::writePlaylist(entries, &error), qPrintable(error));
    // Every line ends in CR LF, the last one too, and the non-ASCII name is written as UTF-8, so
    // "Ä" takes two bytes.
    QCOMPARE(fileBytes(), QByteArray("/music/a.mp3\r\n/music/b c.wav\r\n") + QStringLiteral("/music/Ärger.ogg").toUtf8()
                              + QByteArray("\r\n"));

    QStringList back;
    QVERIFY(AlarmSettings::readPlaylist(&back, &error));
    QCOMPARE(back, entries);
}

void TestAlarmSettings::entryReadsBackAsWritten_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QByteArray>("line");
    // A comma or a leading blank puts the entry in quotes, and a quote with no comma does not. A
    // line break stays inside the quotes, so it does not split the entry.
    QTest::newRow("comma") << "/music/Bach, Cello Suite 1.mp3" << QByteArray("\"/music/Bach, Cello Suite 1.mp3\"\r\n");
    QTest::newRow("plain") << "/music/Air.mp3" << QByteArray("/music/Air.mp3\r\n");
    QTest::newRow("quote without comma") << "/music/The \"Air\".mp3" << QByteArray("/music/The \"Air\".mp3\r\n");
    QTest::newRow("leading blank") << " Air.mp3" << QByteArray("\" Air.mp3\"\r\n");
    QTest::newRow("line break") << "Air\nmp3" << QByteArray("\"Air\nmp3\"\r\n");
}

void TestAlarmSettings::entryReadsBackAsWritten()
{
    QFETCH(QString, entry);
    QFETCH(QByteArray, line);
    // The entry sits between two plain ones, so a quoting mistake would show up in its neighbours'
    // lines.
    const QStringList entries{QStringLiteral("/music/first.mp3"), entry, QStringLiteral("/music/last.mp3")};
    QString error;
    QVERIFY2(AlarmSettings::writePlaylist(entries, &error), qPrintable(error));
    QCOMPARE(fileBytes(), "/music/first.mp3\r\n" + line + "/music/last.mp3\r\n");
    QStringList back;
    QVERIFY(AlarmSettings::readPlaylist(&back, &error));
    QCOMPARE(back, entries);
}

void TestAlarmSettings::commaWithQuoteIsRefusedAndKeepsTheFile()
{
    // A file is written first, so that the refused write below can be seen to leave it as it was.
    QVERIFY(AlarmSettings::writePlaylist({QStringLiteral("/music/kept.mp3")}));
    const QString both = QStringLiteral("/music/Bach, \"Air\".mp3");
    // A comma with a quote is refused, a comma alone is not, and a leading quote is refused even
    // without a comma.
    QVERIFY(!AlarmSettings::entryRefusal(both).isEmpty());
    QVERIFY(AlarmSettings::entryRefusal(QStringLiteral("/music/Bach, Air.mp3")).isEmpty());
    // A leading quote would be taken for the start of a quoted field.
    QVERIFY(!AlarmSettings::entryRefusal(QStringLiteral("\"Air\".mp3")).isEmpty());
    QString error;
    // The whole list is refused for the one bad entry, although "/music/a.mp3" alone would write.
    // The message quotes that entry.
    QVERIFY(!AlarmSettings::writePlaylist({QStringLiteral("/music/a.mp3"), both}, &error));
    QVERIFY(error.contains(both));
    QCOMPARE(fileBytes(), QByteArray("/music/kept.mp3\r\n"));
}

void TestAlarmSettings::emptyFileReadsAsEmptyList()
{
    // An empty file that exists reads successfully as no entries. A missing file fails instead, as
    // the next test expects.
    writeFile(QByteArray());
    QStringList back;
    QString error;
    QVERIFY2(AlarmSettings::readPlaylist(&back, &error), qPrintable(error));
    QVERIFY(back.isEmpty());
}

void TestAlarmSettings::missingFileFailsWithReason()
{
    QStringList back;
    QString error;
    // On failure the list stays empty and the error holds a reason.
    QVERIFY(!AlarmSettings::readPlaylist(&back, &error));
    QVERIFY(back.isEmpty());
    QVERIFY(!error.isEmpty());
}

void TestAlarmSettings::blankLineGivesEmptyEntry()
{
    // The empty line between two CR LFs becomes an empty entry rather than being skipped, and the
    // final CR LF ends "b.mp3" without adding another.
    writeFile("a.mp3\r\n\r\nb.mp3\r\n");
    QStringList back;
    QVERIFY(AlarmSettings::readPlaylist(&back));
    QCOMPARE(back, QStringList({QStringLiteral("a.mp3"), QString(), QStringLiteral("b.mp3")}));
}

void TestAlarmSettings::readAppendsToWhatTheListHolds()
{
    // The quoted field comes back without its quotes, and the entries are appended after what the
    // list already held.
    writeFile("\"/x/quoted, one.mp3\"\r\n/x/two.mp3\r\n");
    QStringList back{QStringLiteral("already")};
    QVERIFY(AlarmSettings::readPlaylist(&back));
    QCOMPARE(back, QStringList({QStringLiteral("already"), QStringLiteral("/x/quoted, one.mp3"),
                                QStringLiteral("/x/two.mp3")}));
}

void TestAlarmSettings::failedWriteSaysWhy()
{
    QVERIFY(AlarmSettings::writePlaylist({QStringLiteral("/keep/me.mp3")}));
    // A folder standing where the file should be: the write fails with a
    // reason, and nothing of the new list lands anywhere.
    const QString path = AlarmSettings::playlistPath();
    // The file is removed and a folder with a child takes its name, so the folder is not empty and
    // cannot simply be replaced.
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
    QString error;
    QVERIFY(!AlarmSettings::writePlaylist({QStringLiteral("/new.mp3")}, &error));
    QVERIFY(!error.isEmpty());
    // The write fails with a reason and leaves the folder and its child in place.
    QVERIFY(QFileInfo(path + QStringLiteral("/inside")).isDir());

    // A program folder that does not exist fails the same way.
    kh::ProgramFolder::setPath(m_dir->filePath(QStringLiteral("gone")));
    error.clear();
    QVERIFY(!AlarmSettings::writePlaylist({QStringLiteral("/new.mp3")}, &error));
    QVERIFY(!error.isEmpty());
    QStringList back;
    QVERIFY(!AlarmSettings::readPlaylist(&back));
    QVERIFY(back.isEmpty());
}

void TestAlarmSettings::wakeTimeShaped_data()
{
    QTest::addColumn<QString>("hour");
    QTest::addColumn<QString>("minute");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("marker");
    QTest::addColumn<QString>("text");
    // The output has no leading zero on the hour, two digits for the minute and the second, and an
    // upper-case marker. Blanks around each field are trimmed, and "12" with "AM" is accepted.
    QTest::newRow("as listed") << "7" << "30" << "00" << "AM" << "7:30:00 AM";
    QTest::newRow("fields at creation") << "12" << "00" << "00" << "AM" << "12:00:00 AM";
    QTest::newRow("leading zero on the hour") << "07" << "30" << "00" << "AM" << "7:30:00 AM";
    QTest::newRow("one-digit minute") << "7" << "5" << "00" << "AM" << "7:05:00 AM";
    QTest::newRow("one-digit second") << "11" << "59" << "0" << "PM" << "11:59:00 PM";
    QTest::newRow("lower-case marker") << "6" << "30" << "00" << "am" << "6:30:00 AM";
    QTest::newRow("mixed-case marker") << "6" << "30" << "15" << "pM" << "6:30:15 PM";
    QTest::newRow("blanks around fields") << " 9 " << " 05" << "07 " << " PM " << "9:05:07 PM";
    QTest::newRow("edges") << "1" << "59" << "59" << "PM" << "1:59:59 PM";
}

void TestAlarmSettings::wakeTimeShaped()
{
    QFETCH(QString, hour);
    QFETCH(QString, minute);
    QFETCH(QString, second);
    QFETCH(QString, marker);
    QFETCH(QString, text);
    QString out, problem;
    QVERIFY2(WakeTime::compose(hour, minute, second, marker, &out, &problem), qPrintable(problem));
    QCOMPARE(out, text);
}

void TestAlarmSettings::wakeTimeRefused_data()
{
    QTest::addColumn<QString>("hour");
    QTest::addColumn<QString>("minute");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("marker");
    QTest::addColumn<QString>("named"); // the text the message must quote
    // Only hours 1 to 12 of at most two digits are taken ("007" is refused where "07" passes).
    // Minute 60, second 75 and signed or lettered fields are refused, and so is any marker other
    // than AM or PM.
    QTest::newRow("hour 13") << "13" << "00" << "00" << "AM" << "hour \"13\"";
    QTest::newRow("hour 0") << "0" << "00" << "00" << "AM" << "hour \"0\"";
    QTest::newRow("hour empty") << "" << "00" << "00" << "AM" << "hour \"\"";
    QTest::newRow("hour with letters") << "7a" << "00" << "00" << "AM" << "hour \"7a\"";
    QTest::newRow("hour negative") << "-1" << "00" << "00" << "AM" << "hour \"-1\"";
    QTest::newRow("hour three digits") << "007" << "00" << "00" << "AM" << "hour \"007\"";
    QTest::newRow("minute 60") << "7" << "60" << "00" << "AM" << "minute \"60\"";
    QTest::newRow("minute empty") << "7" << "" << "00" << "AM" << "minute \"\"";
    QTest::newRow("second 75") << "7" << "00" << "75" << "AM" << "second \"75\"";
    QTest::newRow("second with sign") << "7" << "00" << "+5" << "AM" << "second \"+5\"";
    QTest::newRow("marker noon") << "7" << "00" << "00" << "noon" << "\"noon\"";
    QTest::newRow("marker empty") << "7" << "00" << "00" << "" << "\"\"";
    QTest::newRow("marker A.M.") << "7" << "00" << "00" << "A.M." << "\"A.M.\"";
}

void TestAlarmSettings::wakeTimeRefused()
{
    QFETCH(QString, hour);
    QFETCH(QString, minute);
    QFETCH(QString, second);
    QFETCH(QString, marker);
    QFETCH(QString, named);
    // out starts as "untouched", so the test can show that a refusal leaves it unchanged.
    QString out = QStringLiteral("untouched"), problem;
    QVERIFY(!WakeTime::compose(hour, minute, second, marker, &out, &problem));
    QCOMPARE(out, QStringLiteral("untouched"));
    // The problem text must quote the field as typed, for example hour "13" or an empty marker "".
    QVERIFY2(problem.contains(named), qPrintable(problem));
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no widgets.
QTEST_GUILESS_MAIN(TestAlarmSettings)
#include "tst_AlarmSettings.moc"
