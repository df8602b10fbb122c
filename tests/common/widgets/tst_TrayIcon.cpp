// SPDX-License-Identifier: GPL-3.0-or-later
// Which way the tray speaks, and whether one is there: learnt from the
// session bus without waiting, and followed as a panel comes and goes.
// Runs on a private session bus (dbus-run-session) where the test itself
// plays the panel's StatusNotifierWatcher on a second connection.

#include "common/widgets/TrayIcon.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>

namespace {

const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");

// The part of a panel's watcher that tells whether a host is registered.
class FakeWatcher : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
public:
    bool hostRegistered() const { return m_host; }
    void setHost(bool host)
    {
        m_host = host;
        if (host)
            emit StatusNotifierHostRegistered();
        else
            emit StatusNotifierHostUnregistered();
    }

signals:
    void StatusNotifierHostRegistered();
    void StatusNotifierHostUnregistered();

private:
    bool m_host = false;
};

// A panel on its own connection: it owns the watcher's name while up.
class FakePanel
{
public:
    FakePanel()
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-panel")))
    {
        m_bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &m_watcher,
                             QDBusConnection::ExportAllProperties | QDBusConnection::ExportAllSignals);
    }
    ~FakePanel()
    {
        down();
        m_bus.unregisterObject(QStringLiteral("/StatusNotifierWatcher"));
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-panel"));
    }
    bool up(bool host)
    {
        m_watcher.setHost(host);
        return m_bus.registerService(kWatcher);
    }
    void down() { m_bus.unregisterService(kWatcher); }
    void setHost(bool host) { m_watcher.setHost(host); }

private:
    QDBusConnection m_bus;
    FakeWatcher m_watcher;
};

bool busUp()
{
    return QDBusConnection::sessionBus().isConnected();
}

} // namespace

class TestTrayIcon : public QObject
{
    Q_OBJECT
private slots:
    // What the watch answers first, from the bus as it is at start.
    void firstAnswer_data()
    {
        QTest::addColumn<bool>("watcher");
        QTest::addColumn<bool>("host");
        QTest::addColumn<bool>("present");
        QTest::newRow("no watcher") << false << false << false;
        QTest::newRow("watcher without a host") << true << false << false;
        QTest::newRow("watcher with a host") << true << true << true;
    }

    void firstAnswer()
    {
        if (!busUp())
            QSKIP("needs a session bus");
        QFETCH(bool, watcher);
        QFETCH(bool, host);
        QFETCH(bool, present);
        FakePanel panel;
        if (watcher)
            QVERIFY(panel.up(host));
        QElapsedTimer t;
        t.start();
        kh::TrayHostWatch watch(QDBusConnection::sessionBus());
        QSignalSpy changed(&watch, &kh::TrayHostWatch::changed);
        // Asked, not waited for: nothing is known before the event loop runs.
        QVERIFY(!watch.known());
        QVERIFY(t.elapsed() < 100);
        QTRY_VERIFY_WITH_TIMEOUT(watch.known(), 2000);
        QCOMPARE(watch.hostPresent(), present);
        QCOMPARE(changed.size(), 1);
    }

    // A panel started later, its host registering after it took the name,
    // then the panel going away and coming back.
    void followsAPanelThatComesAndGoes()
    {
        if (!busUp())
            QSKIP("needs a session bus");
        FakePanel panel;
        kh::TrayHostWatch watch(QDBusConnection::sessionBus());
        QTRY_VERIFY_WITH_TIMEOUT(watch.known(), 2000);
        QVERIFY(!watch.hostPresent());
        QSignalSpy changed(&watch, &kh::TrayHostWatch::changed);

        QVERIFY(panel.up(false));
        QTest::qWait(300);
        QVERIFY(!watch.hostPresent());
        QCOMPARE(changed.size(), 0);
        panel.setHost(true);
        QTRY_VERIFY_WITH_TIMEOUT(watch.hostPresent(), 2000);
        QCOMPARE(changed.size(), 1);

        panel.down();
        QTRY_VERIFY_WITH_TIMEOUT(!watch.hostPresent(), 2000);
        QCOMPARE(changed.size(), 2);

        QVERIFY(panel.up(true));
        QTRY_VERIFY_WITH_TIMEOUT(watch.hostPresent(), 2000);
        QCOMPARE(changed.size(), 3);
    }

    void noBusMeansNoHost()
    {
        const QDBusConnection none = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                                   QStringLiteral("no-bus"));
        QVERIFY(!none.isConnected());
        kh::TrayHostWatch watch(none);
        QSignalSpy changed(&watch, &kh::TrayHostWatch::changed);
        QTRY_VERIFY_WITH_TIMEOUT(watch.known(), 1000);
        QVERIFY(!watch.hostPresent());
        QCOMPARE(changed.size(), 1);
        QDBusConnection::disconnectFromBus(QStringLiteral("no-bus"));
    }

    // With a host at the first icon, the icon speaks StatusNotifierItem: the
    // host draws the menu, and an activation is the icon's main action, not
    // a left button press. Last: the way is fixed for the process.
    void onAHostTheMenuIsTheHostsAndAClickActivates()
    {
        if (!busUp())
            QSKIP("needs a session bus");
        FakePanel panel;
        QVERIFY(panel.up(true));
        QMenu menu;
        menu.addAction(QStringLiteral("Exit "));
        kh::TrayIcon icon;
        icon.setMenu(&menu);
        QSignalSpy presence(&icon, &kh::TrayIcon::presenceChanged);
        QTRY_VERIFY_WITH_TIMEOUT(icon.present(), 2000);
        QCOMPARE(presence.size(), 1);

        auto *qtIcon = icon.findChild<QSystemTrayIcon *>();
        QVERIFY(qtIcon);
        QCOMPARE(qtIcon->contextMenu(), &menu);
        QVERIFY(!icon.menuPoppedByTray());

        QSignalSpy activated(&icon, &kh::TrayIcon::activated);
        QSignalSpy buttons(&icon, &kh::TrayIcon::buttonEvent);
        emit qtIcon->activated(QSystemTrayIcon::Trigger);
        QCOMPARE(activated.size(), 1);
        QCOMPARE(buttons.size(), 0);
        emit qtIcon->activated(QSystemTrayIcon::Context);
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.at(0).at(0).value<kh::TrayIcon::Button>(), kh::TrayIcon::RightButton);

        // The panel goes away and comes back: the icon follows.
        panel.down();
        QTRY_VERIFY_WITH_TIMEOUT(!icon.present(), 2000);
        QVERIFY(panel.up(true));
        QTRY_VERIFY_WITH_TIMEOUT(icon.present(), 2000);
        QCOMPARE(presence.size(), 3);
    }
};

QTEST_MAIN(TestTrayIcon)
#include "tst_TrayIcon.moc"
