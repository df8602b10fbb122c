/*
 * Tests a key/value store addressed by application, section and key, with one file per application
 * under a folder set through setFolder. init points the folder at a path that does not exist yet.
 * cleanup deletes the temporary folder itself, so each test starts from nothing and the first save
 * has to create the whole path. The cases cover exact round trips of awkward values, names
 * compared without case, delimiter characters inside names, separation between applications, and a
 * failed write.
 */
#include "common/SettingsStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using kh::SettingsStore;

class TestSettingsStore : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        SettingsStore::setFolder(m_dir.path() + QStringLiteral("/nested/store"));
    }
    void cleanup()
    {
        QDir(m_dir.path()).removeRecursively();
        SettingsStore::setFolder(QString());
    }

    void absentValueReadsEmpty()
    {
        QCOMPARE(SettingsStore::get("Kestrelholm Wakesong", "Settings", "sun"), QString());
        // Reading an absent value must not create the application's file.
        QVERIFY(!QFile::exists(SettingsStore::fileFor("Kestrelholm Wakesong")));
    }

    void valuesComeBackExactly_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("time text") << QStringLiteral("7:30:00 AM");
        // An empty value has to come back empty as well.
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
        // The second key saved after the first shows that the awkward value neither spilled into
        // nor swallowed the entry that follows it.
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
        // A single '=' in the whole file means the store holds one entry, not one per spelling.
        QCOMPARE(file.readAll().count('='), qsizetype(1));
    }

    void namesWithDelimitersStaySeparate()
    {
        QVERIFY(SettingsStore::save("App", "Sec]tion", "k=ey", "v1"));
        QVERIFY(SettingsStore::save("App", "Sec", "k", "v2"));
        // Looked up with changed case, the names containing ']' and '=' still find their own value
        // rather than the plain Sec and k entry.
        QCOMPARE(SettingsStore::get("App", "sec]tion", "K=EY"), QStringLiteral("v1"));
        QCOMPARE(SettingsStore::get("App", "Sec", "k"), QStringLiteral("v2"));
    }

    void applicationsAndSectionsAreApart()
    {
        QVERIFY(SettingsStore::save("Kestrelholm", "Jotterly", "Top", "1500"));
        QVERIFY(SettingsStore::save("Kestrelholm Software", "Slide Show Screen Saver", "Top", "9"));
        QVERIFY(SettingsStore::save("Kestrelholm", "Other", "Top", "7"));
        QCOMPARE(SettingsStore::get("Kestrelholm", "Jotterly", "Top"), QStringLiteral("1500"));
        QCOMPARE(SettingsStore::get("Kestrelholm", "Other", "Top"), QStringLiteral("7"));
        QCOMPARE(SettingsStore::get("Kestrelholm Software", "Slide Show Screen Saver", "Top"), QStringLiteral("9"));
        // Even when one application name begins with the other, the two get different files.
        QVERIFY(SettingsStore::fileFor("Kestrelholm") != SettingsStore::fileFor("Kestrelholm Software"));
    }

    void failedWriteKeepsTheStore()
    {
        QVERIFY(SettingsStore::save("App", "S", "k", "kept"));
        // A folder where the settings file should be makes every write fail.
        const QString path = SettingsStore::fileFor("Blocked");
        QVERIFY(QDir().mkpath(path));
        QVERIFY(!SettingsStore::save("Blocked", "S", "k", "v"));
        // The failed save leaves nothing readable, and the other application's file keeps its
        // value.
        QCOMPARE(SettingsStore::get("Blocked", "S", "k"), QString());
        QCOMPARE(SettingsStore::get("App", "S", "k"), QStringLiteral("kept"));
    }

    void defaultFolderFollowsXdgConfigHome()
    {
        // An empty folder switches the store back to its default location.
        SettingsStore::setFolder(QString());
        const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
        // This check needs the test runner to export XDG_CONFIG_HOME.
        QVERIFY2(!xdg.isEmpty(), "tests run with a private XDG_CONFIG_HOME");
        QVERIFY(SettingsStore::folder().startsWith(QString::fromLocal8Bit(xdg)));
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_SettingsStore.moc"
