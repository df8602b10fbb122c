// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/core/SettingsStore.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using kh::SettingsStore;

// Each slot gets a fresh store folder under one temporary root, set in init and dropped in
// cleanup, so values written by one slot never reach the next.
class TestSettingsStore : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void init()
    {
        // isValid only reports whether the temporary root was created when the object was built,
        // so it stays true even after cleanup has deleted that root.
        QVERIFY(m_dir.isValid());
        // The nested path does not exist yet, so the first save in a slot must create every
        // missing level, including the temporary root that cleanup removed.
        SettingsStore::setFolder(m_dir.path() + QStringLiteral("/nested/store"));
    }
    void cleanup()
    {
        // removeRecursively deletes the temporary root itself, not just its contents, so every
        // slot starts with no folder on disk. Slots that write raw files therefore call mkpath
        // first.
        QDir(m_dir.path()).removeRecursively();
        // An empty folder makes the store fall back to its default location, which
        // defaultFolderFollowsXdgConfigHome checks.
        SettingsStore::setFolder(QString());
    }

    void absentValueReadsEmpty()
    {
        // A key that was never written reads as a null QString, and the read must not create the
        // application's file as a side effect.
        QCOMPARE(SettingsStore::get("Kestrelholm Wakesong", "Settings", "sun"), QString());
        QVERIFY(!QFile::exists(SettingsStore::fileFor("Kestrelholm Wakesong")));
    }

    void valuesComeBackExactly_data()
    {
        // The rows hold characters a line-based [section] and key=value file could mistake for
        // syntax or trim: quotes, '=' and ';', brackets, blanks at the ends, line breaks and
        // backslash sequences. They also include a null string and non-ASCII text.
        QTest::addColumn<QString>("value");
        QTest::newRow("time text") << QStringLiteral("7:30:00 AM");
        QTest::newRow("empty") << QString();
        QTest::newRow("commas and quotes") << QStringLiteral("a, \"b\", c");
        QTest::newRow("equals and semicolon") << QStringLiteral("x=1; y=2 [z]");
        QTest::newRow("blanks at both ends") << QStringLiteral("  padded\t ");
        QTest::newRow("non-ASCII") << QStringLiteral("Grüße, café – ☀");
        QTest::newRow("line breaks") << QStringLiteral("one\r\ntwo\nthree\r");
        QTest::newRow("backslashes") << QStringLiteral("C:\\Music\\n\\x41;");
        QTest::newRow("negative number") << QStringLiteral("-2000");
    }
    void valuesComeBackExactly()
    {
        QFETCH(QString, value);
        QVERIFY(SettingsStore::save("App", "Section", "Key", value));
        // A second key is saved after the first, so the file is rewritten while holding the tricky
        // value. A value with a line break that spilled into the next line would corrupt either
        // read below.
        QVERIFY(SettingsStore::save("App", "Section", "Other", "after"));
        QCOMPARE(SettingsStore::get("App", "Section", "Key"), value);
        QCOMPARE(SettingsStore::get("App", "Section", "Other"), QStringLiteral("after"));
    }

    void namesCompareWithoutCase()
    {
        QVERIFY(SettingsStore::save("Kestrelholm Wakesong", "Settings", "mon", "6:30:00 AM"));
        QCOMPARE(SettingsStore::get("kestrelholm wakesong", "settings", "MON"), QStringLiteral("6:30:00 AM"));
        // A write under another spelling replaces the value instead of adding a second one.
        QVERIFY(SettingsStore::save("KESTRELHOLM WAKESONG", "SETTINGS", "Mon", "0"));
        QCOMPARE(SettingsStore::get("Kestrelholm Wakesong", "Settings", "mon"), QStringLiteral("0"));
        QFile file(SettingsStore::fileFor("Kestrelholm Wakesong"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Exactly one '=' in the whole file shows the second save replaced the line rather than
        // adding one. This count works only because neither the names nor the values contain '='.
        QCOMPARE(file.readAll().count('='), qsizetype(1));
    }

    void namesWithDelimitersStaySeparate()
    {
        // The ']' in the section and the '=' in the key must not let these entries merge with
        // section "Sec" and key "k". The lookup below also shows that case folding still applies
        // to such names.
        QVERIFY(SettingsStore::save("App", "Sec]tion", "k=ey", "v1"));
        QVERIFY(SettingsStore::save("App", "Sec", "k", "v2"));
        QCOMPARE(SettingsStore::get("App", "sec]tion", "K=EY"), QStringLiteral("v1"));
        QCOMPARE(SettingsStore::get("App", "Sec", "k"), QStringLiteral("v2"));
    }

    void applicationsAndSectionsAreApart()
    {
        QVERIFY(SettingsStore::save("Kestrelholm", "Jotterly", "Top", "1500"));
        // One application name is a prefix of the other, yet each must get its own file. Within
        // one file, the same key in two sections keeps two values.
        QVERIFY(SettingsStore::save("Kestrelholm Software", "Slide Show Screen Saver", "Top", "9"));
        QVERIFY(SettingsStore::save("Kestrelholm", "Other", "Top", "7"));
        QCOMPARE(SettingsStore::get("Kestrelholm", "Jotterly", "Top"), QStringLiteral("1500"));
        QCOMPARE(SettingsStore::get("Kestrelholm", "Other", "Top"), QStringLiteral("7"));
        QCOMPARE(SettingsStore::get("Kestrelholm Software", "Slide Show Screen Saver", "Top"), QStringLiteral("9"));
        QVERIFY(SettingsStore::fileFor("Kestrelholm") != SettingsStore::fileFor("Kestrelholm Software"));
    }

    void failedWriteKeepsTheStore()
    {
        QVERIFY(SettingsStore::save("App", "S", "k", "kept"));
        // A folder where the settings file should be makes every write fail.
        const QString path = SettingsStore::fileFor("Blocked");
        QVERIFY(QDir().mkpath(path));
        // A failed save returns false and leaves nothing readable under that application. It also
        // leaves another application's file untouched.
        QVERIFY(!SettingsStore::save("Blocked", "S", "k", "v"));
        QCOMPARE(SettingsStore::get("Blocked", "S", "k"), QString());
        QCOMPARE(SettingsStore::get("App", "S", "k"), QStringLiteral("kept"));
    }

    void defaultFolderFollowsXdgConfigHome()
    {
        // Clearing the folder selects the default. The check needs the runner to set
        // XDG_CONFIG_HOME, and it fails rather than fall back to the user's real configuration.
        SettingsStore::setFolder(QString());
        const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
        QVERIFY2(!xdg.isEmpty(), "tests run with a private XDG_CONFIG_HOME");
        QVERIFY(SettingsStore::folder().startsWith(QString::fromLocal8Bit(xdg)));
    }

    void namesTwiceInOneFileAreOne_data()
    {
        QTest::addColumn<QByteArray>("file");
        // before is the value expected from the raw file ahead of any save. In each row the later
        // copy of the key wins.
        QTest::addColumn<QString>("before");

        // The later of two values is the one read, before and after a write.
        QTest::newRow("section twice") << QByteArray("[settings]\nmon=7:00:00 AM\nsun=0\n[Settings]\nmon=6:00:00 AM\n")
                                       << "6:00:00 AM";
        QTest::newRow("key twice") << QByteArray("[Settings]\nMon=7:00:00 AM\nsun=0\nmon=6:30:00 AM\n") << "6:30:00 AM";
        QTest::newRow("CR LF line ends") << QByteArray("[settings]\r\nmon=7:00:00 AM\r\nsun=0\r\n[SETTINGS]\r\nmon=5:00:00 AM\r\n")
                                         << "5:00:00 AM";
    }
    void namesTwiceInOneFileAreOne()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, before);
        // The raw bytes are written straight to the store's file, bypassing save, so the store
        // must parse files it did not produce.
        const QString path = SettingsStore::fileFor("Kestrelholm Wakesong");
        QVERIFY(QDir().mkpath(SettingsStore::folder()));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
        out.close();

        QCOMPARE(SettingsStore::get("Kestrelholm Wakesong", "settings", "mon"), before);
        QVERIFY(SettingsStore::save("Kestrelholm Wakesong", "Settings", "mon", "9:01:00 AM"));
        QCOMPARE(SettingsStore::get("Kestrelholm Wakesong", "settings", "mon"), QStringLiteral("9:01:00 AM"));
        // sun exists only in the first copy of the section, so reading it after the save shows the
        // merge kept entries from the earlier copy too.
        QCOMPARE(SettingsStore::get("Kestrelholm Wakesong", "SETTINGS", "sun"), QStringLiteral("0"));

        QFile in(path);
        QVERIFY(in.open(QIODevice::ReadOnly));
        // Lower-casing makes the counts ignore whichever spelling of the header the store kept.
        // Each count must then be exactly one.
        const QByteArray merged = in.readAll().toLower();
        QCOMPARE(merged.count("[settings]"), qsizetype(1));
        QCOMPARE(merged.count("mon="), qsizetype(1));
        QCOMPARE(merged.count("sun="), qsizetype(1));
    }

    // A value typed in on the old desktop (Windows-1252) keeps its
    // characters when another key is saved; the save writes it as UTF-8.
    // Lines this store wrote in UTF-8 keep their bytes.
    void otherKeysKeepTheirCharacters_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("path");
        // Each row gives the raw file, the path the store must read, and the exact UTF-8 line
        // expected in the file after another key is saved.
        QTest::addColumn<QByteArray>("pathLine");

        const QString folder = QString::fromUtf8("C:\\Bilder\\Caf\xc3\xa9 \xe2\x80\x9eM\xc3\xbcller\xe2\x80\x9c \xe2\x82\xac");
        // Backslashes are doubled because the file holds each backslash of a value as two.
        // cp1252Line holds the same path in the legacy single-byte form.
        const QByteArray utf8Line = "Path=" + folder.toUtf8().replace("\\", "\\\\");
        const QByteArray cp1252Line = QByteArray("Path=C:\\\\Bilder\\\\Caf\xe9 \x84M\xfcller\x93 \x80");
        QTest::newRow("Windows-1252 file") << QByteArray("[Slide Show Screen Saver]\r\n" + cp1252Line + "\r\nInterval=5\r\n")
                                           << folder << utf8Line;
        // Here a valid UTF-8 line sits beside a legacy line, so the encoding must be judged per
        // line rather than per file.
        QTest::newRow("Windows-1252 line in a UTF-8 file")
            << QByteArray("[Slide Show Screen Saver]\nName=\xc3\xa9t\xc3\xa9\n" + cp1252Line + "\nInterval=5\n") << folder
            << utf8Line;
        QTest::newRow("UTF-8 file") << QByteArray("[Slide Show Screen Saver]\n" + utf8Line + "\nInterval=5\n") << folder
                                    << utf8Line;
    }
    void otherKeysKeepTheirCharacters()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, path);
        QFETCH(QByteArray, pathLine);
        const QString app = QStringLiteral("Kestrelholm Software");
        const QString section = QStringLiteral("Slide Show Screen Saver");
        QVERIFY(QDir().mkpath(SettingsStore::folder()));
        QFile out(SettingsStore::fileFor(app));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
        out.close();

        QCOMPARE(SettingsStore::get(app, section, "Path"), path);
        // Only Interval is saved; Path is read before and after to show the rewrite did not alter
        // it.
        QVERIFY(SettingsStore::save(app, section, "Interval", "9"));
        QCOMPARE(SettingsStore::get(app, section, "Path"), path);
        QCOMPARE(SettingsStore::get(app, section, "Interval"), QStringLiteral("9"));

        QFile in(SettingsStore::fileFor(app));
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray saved = in.readAll();
        // Matching pathLine followed by '\n' also requires LF line ends in the output. A CR LF
        // input kept as is would put '\r' before the newline, and this check would fail.
        QVERIFY2(saved.contains(pathLine + '\n'), saved.constData());
        QVERIFY(!saved.contains("\xef\xbf\xbd")); // no replacement character
        if (file.contains("Name="))
            QVERIFY(saved.contains("Name=\xc3\xa9t\xc3\xa9\n"));
    }

    void valueSetInAnyTextReadsBack_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("value");
        QTest::newRow("empty file") << QByteArray() << "6:30:00 AM";
        // A key before any section, with no final newline. The value mixes '=', ']' and a literal
        // backslash-n, so it must be escaped when written.
        QTest::newRow("no line end, no section") << QByteArray("mon=1") << "a=b]\\n";
        // Stray escapes, an empty section header and an empty key. The value has blanks at both
        // ends and a CR LF.
        QTest::newRow("broken escapes") << QByteArray("[S\\x;]\n\\x41;=\\\n[]\n=\n") << " blanks \r\n";
        QTest::newRow("not UTF-8") << QByteArray("[Settings]\nmon=\xe9\xff\n") << QString::fromUtf8("caf\xc3\xa9");
    }
    void valueSetInAnyTextReadsBack()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, value);
        // withValue and valueIn work on file bytes only and touch no disk. Case differs between
        // the write and the read to show the folding holds on these paths too.
        const QByteArray written = SettingsStore::withValue(file, "Settings", "mon", value);
        QCOMPARE(SettingsStore::valueIn(written, "settings", "MON"), value);
        // Writing the same again changes nothing.
        QCOMPARE(SettingsStore::withValue(written, "settings", "mon", value), written);
    }

    // Two programs writing the same store at once each keep every change.
    void writersAtOnceLoseNothing()
    {
        // Three writers each save 40 keys, so 120 saves race on one file.
        constexpr int kEach = 40;
        QList<QProcess *> writers;
        for (const QString &name : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
            auto *p = new QProcess(this);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // Each child runs this same binary. KH_STORE_WRITER turns it into a writer (see main),
            // and KH_STORE_FOLDER passes on this slot's folder, which setFolder in the parent
            // cannot reach.
            env.insert("KH_STORE_WRITER", name);
            env.insert("KH_STORE_FOLDER", SettingsStore::folder());
            env.insert("KH_STORE_COUNT", QString::number(kEach));
            p->setProcessEnvironment(env);
            p->start(QCoreApplication::applicationFilePath(), {});
            writers << p;
        }
        for (QProcess *p : writers) {
            // A two-minute limit per writer turns a stuck writer into a failure instead of a hang.
            // Exit code 1 means one of its saves returned false.
            QVERIFY(p->waitForFinished(120000));
            QCOMPARE(p->exitCode(), 0);
        }
        // Every key of every writer must hold its own number. A save lost to another writer's
        // concurrent rewrite would show up here as a missing value.
        for (const char *name : {"a", "b", "c"}) {
            for (int i = 0; i < kEach; ++i)
                QCOMPARE(SettingsStore::get("Shared", "S", QStringLiteral("%1%2").arg(name).arg(i)), QString::number(i));
        }
        // No lock file may remain beside the settings file once all writers have finished.
        QVERIFY(!QFile::exists(SettingsStore::fileFor("Shared") + ".lock"));
    }
};

// Started by writersAtOnceLoseNothing: one of the programs writing at once.
static int runWriter()
{
    SettingsStore::setFolder(qEnvironmentVariable("KH_STORE_FOLDER"));
    const QString name = qEnvironmentVariable("KH_STORE_WRITER");
    // qEnvironmentVariableIntValue gives 0 when the variable is missing or not a number; the loop
    // then writes nothing and returns 0.
    const int count = qEnvironmentVariableIntValue("KH_STORE_COUNT");
    for (int i = 0; i < count; ++i) {
        // Keys run from name0 to name(count-1), each holding its own index. The first failed save
        // ends the child with 1, which the parent's exit-code check catches.
        if (!SettingsStore::save("Shared", "S", name + QString::number(i), QString::number(i)))
            return 1;
    }
    return 0;
}

int main(int argc, char *argv[])
{
    // The binary runs either as the test itself or, when KH_STORE_WRITER is set, as one writer
    // child. Each path builds its QCoreApplication before any store call.
    if (qEnvironmentVariableIsSet("KH_STORE_WRITER")) {
        QCoreApplication app(argc, argv);
        return runWriter();
    }
    QCoreApplication app(argc, argv);
    TestSettingsStore test;
    // This sets the source directory that QFINDTESTDATA searches, as QTEST_MAIN would.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_SettingsStore.moc"
