// SPDX-License-Identifier: GPL-3.0-or-later
#include "jotterly/NoteProgram.h"
#include "jotterly/NoteWindow.h"
#include "jotterly/RelocationWindow.h"
#include "jotterly/TrayWindow.h"

#include "common/core/ProgramFolder.h"
#include "common/core/SettingsStore.h"
#include "common/widgets/MsgBox.h"
#include "common/widgets/TrayIcon.h"

#include "Sandbox.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace jotterly;

// jotterly where no tray exists (the offscreen platform has none): the note
// shows at start and its context menu carries the tray menu's items.
class TestNoteWithoutTray : public QObject
{
    Q_OBJECT

    std::unique_ptr<khtest::Sandbox> m_box;
    // Each test fills this either through start() or by hand, and cleanup() resets it before the
    // sandbox, so the program is always gone before the sandbox is.
    std::unique_ptr<NoteProgram> m_program;

    // Saves a window place before start(); tests that call it get the note at once, while
    // firstRunOpensRelocationThenTheNote, which does not, gets the relocation window first.
    static void storePlace()
    {
        for (const auto &[key, value] : {std::pair{"Top", "1500"}, {"Left", "1500"},
                                         {"Width", "4500"}, {"Height", "3000"}})
            kh::SettingsStore::save("Kestrelholm", "Jotterly", key, value);
    }

    // Uses the default tray setting; tests that need setTrayHost(true) build the program
    // themselves so the call falls between construction and start().
    void start()
    {
        m_program = std::make_unique<NoteProgram>();
        m_program->start();
    }

    // Opens the note's context menu as a right click would.
    static QMenu *contextMenu(NoteWindow *note)
    {
        // The event goes to the viewport, where a real right click on the text box lands, and
        // carries both the local point and its global position.
        QWidget *viewport = note->textEdit()->viewport();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10),
                                viewport->mapToGlobal(QPoint(10, 10)));
        QCoreApplication::sendEvent(viewport, &event);
        // Only a visible menu named "noteMenu" is taken, so a hidden one left from an earlier
        // opening is skipped; if none shows before qWaitFor times out, null is returned and
        // callers check for it.
        QMenu *menu = nullptr;
        QTest::qWaitFor([&] {
            for (QMenu *m : note->findChildren<QMenu *>("noteMenu"))
                if (m->isVisible())
                    menu = m;
            return menu != nullptr;
        });
        return menu;
    }

    // Chooses an item of the note's context menu as a click would.
    static void choose(NoteWindow *note, const QString &text)
    {
        // Opens a fresh menu each time, so the chosen action belongs to the menu as it is now.
        QMenu *menu = contextMenu(note);
        QVERIFY(menu);
        QAction *action = item(menu, text);
        QVERIFY(action);
        // Closing before triggering leaves no popup open while the action runs, and a later
        // contextMenu() call then finds only the new visible menu.
        menu->close();
        action->trigger();
    }

    // Compares whole texts exactly, so "Exit " needs its trailing space; null means the item is
    // absent, which several tests assert.
    static QAction *item(QMenu *menu, const QString &text)
    {
        for (QAction *a : menu->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }

private slots:
    // Every test below depends on the platform reporting no tray.
    void initTestCase() { QVERIFY(!kh::TrayIcon::available()); }

    void init()
    {
        m_box = std::make_unique<khtest::Sandbox>();
        QVERIFY(m_box->isValid());
    }

    void cleanup()
    {
        m_program.reset();
        // Flushes deleteLater() requests posted while the program was destroyed, so none of them
        // runs after the sandbox is reset on the next line.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_box.reset();
    }

    void noteShowsAtStart()
    {
        storePlace();
        start();
        // With no tray the program is not a tray host, so the note has to show itself.
        QVERIFY(!m_program->trayHost());
        QVERIFY(m_program->noteWindow());
        QTRY_VERIFY(m_program->noteWindow()->isVisible());
        QVERIFY(!m_program->relocationWindow());
    }

    void firstRunOpensRelocationThenTheNote()
    {
        start();
        QTRY_VERIFY(m_program->relocationWindow() && m_program->relocationWindow()->isVisible());
        // While relocation is open on a first run, no note exists yet.
        QTRY_VERIFY(!m_program->noteWindow());
        // Created after start(), so only emissions from the click onward are counted.
        QSignalSpy finished(m_program.get(), &NoteProgram::finished);
        // findChild() returns the first QPushButton found, so the test clicks whichever button
        // that is.
        m_program->relocationWindow()->findChild<QPushButton *>()->click();
        // Nothing else could show the note: it follows the relocation.
        QTRY_VERIFY(m_program->noteWindow() && m_program->noteWindow()->isVisible());
        // Accepting the relocation must lead to the note, not end the program.
        QCOMPARE(finished.count(), 0);
    }

    void relocationClosedOnFirstRunEnds()
    {
        start();
        QTRY_VERIFY(m_program->relocationWindow() && m_program->relocationWindow()->isVisible());
        QSignalSpy finished(m_program.get(), &NoteProgram::finished);
        // With no note and no tray, closing relocation on a first run leaves nothing, so the
        // program ends.
        m_program->relocationWindow()->close();
        QTRY_COMPARE(finished.count(), 1);
    }

    void closingTheNoteEnds()
    {
        storePlace();
        start();
        QSignalSpy finished(m_program.get(), &NoteProgram::finished);
        m_program->noteWindow()->close();
        // QTRY_COMPARE waits in case finished arrives through the event loop rather than during
        // close().
        QTRY_COMPARE(finished.count(), 1);
    }

    void contextMenuEndsWithTheTrayItems()
    {
        storePlace();
        start();
        QMenu *menu = contextMenu(m_program->noteWindow());
        QVERIFY(menu);
        const QList<QAction *> actions = menu->actions();
        // The text box's own editing items come first.
        QVERIFY(actions.size() > 5);
        QVERIFY(actions.first()->text() != QStringLiteral("Relocate"));
        // Takes the last five actions; with 12 actions that is indices 7 to 11.
        const QList<QAction *> tail = actions.mid(actions.size() - 5);
        QVERIFY(tail.at(0)->isSeparator());
        QCOMPARE(tail.at(1)->text(), QStringLiteral("Relocate"));
        QCOMPARE(tail.at(2)->text(), QStringLiteral("About..."));
        QVERIFY(tail.at(3)->isSeparator());
        QCOMPARE(tail.at(4)->text(), QStringLiteral("Exit "));
        menu->close();
    }

    void eachItemWorks()
    {
        storePlace();
        start();
        QSignalSpy finished(m_program.get(), &NoteProgram::finished);

        choose(m_program->noteWindow(), "Relocate");
        QTRY_VERIFY(m_program->relocationWindow() && m_program->relocationWindow()->isVisible());
        m_program->relocationWindow()->close();

        choose(m_program->noteWindow(), "About...");
        // "About..." shows the program's tray window.
        QTRY_VERIFY(m_program->trayWindow()->isVisible());

        choose(m_program->noteWindow(), "Exit ");
        QTRY_COMPARE(finished.count(), 1);
    }

    void withATrayTheMenuIsTheEditorsOwn()
    {
        storePlace();
        // Built by hand so setTrayHost(true) is set before start().
        m_program = std::make_unique<NoteProgram>();
        m_program->setTrayHost(true);
        m_program->start();
        // As a tray host, start() shows no note; showNote() creates it.
        QVERIFY(!m_program->noteWindow());
        m_program->showNote();
        QMenu *menu = contextMenu(m_program->noteWindow());
        QVERIFY(menu);
        // With a tray host, the tray items stay off the note's menu.
        QVERIFY(!item(menu, "Relocate"));
        QVERIFY(!item(menu, "Exit "));
        menu->close();
    }

    // A tray that goes away (a panel restarting) brings the hidden note
    // back with its tray items; once a tray is back, closing the note no
    // longer ends the program and the note's menu is its own again.
    void followsATrayThatComesAndGoes()
    {
        storePlace();
        m_program = std::make_unique<NoteProgram>();
        m_program->setTrayHost(true);
        m_program->start();
        QSignalSpy finished(m_program.get(), &NoteProgram::finished);
        // Emitting this icon's presenceChanged by hand drives the same handling as a tray
        // appearing or vanishing.
        kh::TrayIcon *tray = m_program->trayWindow()->trayIcon();
        QVERIFY(!m_program->noteWindow());

        // The checks follow the emit without waiting, so the program must react within the emit
        // itself.
        emit tray->presenceChanged(false);
        QVERIFY(!m_program->trayHost());
        QVERIFY(m_program->noteWindow());
        QVERIFY(m_program->noteWindow()->isVisible());
        QMenu *menu = contextMenu(m_program->noteWindow());
        QVERIFY(menu);
        // Without a tray the note's menu again carries the tray items.
        QVERIFY(item(menu, "Exit "));
        menu->close();

        emit tray->presenceChanged(true);
        // A returning tray leaves the note visible but takes its tray items back.
        QVERIFY(m_program->trayHost());
        QVERIFY(m_program->noteWindow()->isVisible());
        menu = contextMenu(m_program->noteWindow());
        QVERIFY(menu);
        QVERIFY(!item(menu, "Exit "));
        menu->close();
        // Now that a tray hosts the program, closing the note destroys it but must not end the
        // program.
        m_program->noteWindow()->close();
        QTRY_VERIFY(!m_program->noteWindow());
        // Gives a queued finished signal time to arrive before the count is checked.
        QTest::qWait(50);
        QCOMPARE(finished.count(), 0);
    }

    // The tray going away while a window is in sight leaves it as it is.
    void aTrayGoneWithTheRelocationWindowOpenShowsNoNote()
    {
        m_program = std::make_unique<NoteProgram>();
        m_program->setTrayHost(true);
        m_program->start();
        // Relocation is the window in sight when the tray goes away.
        m_program->openRelocation();
        emit m_program->trayWindow()->trayIcon()->presenceChanged(false);
        QVERIFY(!m_program->noteWindow());
        // The open relocation window stays, and no note is created.
        QVERIFY(m_program->relocationWindow()->isVisible());
    }
};

QTEST_MAIN(TestNoteWithoutTray)
#include "tst_NoteWithoutTray.moc"
