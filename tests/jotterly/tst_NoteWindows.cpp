// SPDX-License-Identifier: GPL-3.0-or-later
#include "jotterly/NoteProgram.h"
#include "jotterly/NoteWindow.h"
#include "jotterly/RelocationWindow.h"
#include "jotterly/TrayWindow.h"

#include "common/core/ProgramFolder.h"
#include "common/core/SettingsStore.h"
#include "common/widgets/ClickLabel.h"
#include "common/widgets/Layout.h"
#include "common/widgets/MsgBox.h"
#include "common/widgets/TrayIcon.h"

#include "DialogAnswerer.h"
#include "Sandbox.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace jotterly;

namespace {
// Settings application and section the note program stores its place under.
const QString kApp = QStringLiteral("Kestrelholm");
const QString kSection = QStringLiteral("Jotterly");

QString stored(const QString &key)
{
    return kh::SettingsStore::get(kApp, kSection, key);
}

// A failing QVERIFY returns only from this helper; the failure is still recorded, but the calling
// test goes on.
void store(const QString &key, const QString &value)
{
    QVERIFY(kh::SettingsStore::save(kApp, kSection, key, value));
}
} // namespace

// Each test gets a fresh sandbox and a started NoteProgram that believes a tray is present, and
// drives it through the tray window, the menu actions and the note's own widgets.
class TestNoteWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<khtest::Sandbox> m_box;
    // Destroyed before the sandbox in cleanup, so windows that write on closing still find their
    // folder.
    std::unique_ptr<NoteProgram> m_program;

    // The note file the program is expected to use, inside the sandbox's program folder.
    QString notePath() const { return m_box->file("program/Notes.sts"); }

    // Returns a marker when the file cannot be opened, so comparing against expected bytes never
    // passes by accident.
    QByteArray noteBytes() const
    {
        QFile file(notePath());
        if (!file.open(QIODevice::ReadOnly))
            return "<no file>";
        return file.readAll();
    }

    void putNote(const QByteArray &bytes)
    {
        QFile file(notePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Writes all four place values, in units, as the program would read them back.
    void storePlace(int left, int top, int width, int height)
    {
        store("Left", QString::number(left));
        store("Top", QString::number(top));
        store("Width", QString::number(width));
        store("Height", QString::number(height));
    }

    // Each newline becomes a Return key press and each line is typed as keys, so the note sees
    // what a user's typing would produce.
    static void type(QPlainTextEdit *edit, const QString &text)
    {
        edit->moveCursor(QTextCursor::End);
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(edit, Qt::Key_Return);
            QTest::keyClicks(edit, lines.at(i));
        }
    }

private slots:
    void init()
    {
        m_box = std::make_unique<khtest::Sandbox>();
        QVERIFY(m_box->isValid());
        m_program = std::make_unique<NoteProgram>();
        // Must be set before start, so the program starts with a tray icon as on a desktop that
        // has a tray.
        m_program->setTrayHost(true); // as on a desktop with a tray
        m_program->start();
    }

    // Deferred deletes are delivered before the sandbox goes, so windows closed with deleteLater
    // are gone and have done their writing first.
    void cleanup()
    {
        m_program.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_box.reset();
    }

    // After start only the tray icon is up: the tray window exists but is hidden, no other window
    // exists and no note file has been written.
    void startsInTheTrayOnly()
    {
        TrayWindow *trayWindow = m_program->trayWindow();
        QVERIFY(trayWindow);
        QVERIFY(!trayWindow->isVisible());
        QCOMPARE(trayWindow->trayIcon()->tip(), QStringLiteral("Kestrelholm Jotterly 1.0"));
        QVERIFY(trayWindow->trayIcon()->inTray());
        QVERIFY(!m_program->noteWindow());
        QVERIFY(!m_program->relocationWindow());
        QVERIFY(!QFile::exists(notePath()));
    }

    // The icon resource must load and render at 32 x 32, and the about picture must hold an image.
    void trayAndAboutArtwork()
    {
        QIcon icon(":/jotterly/jotterly.svg");
        QVERIFY(!icon.isNull());
        QVERIFY(!icon.pixmap(32, 32).isNull());
        auto *picture = m_program->trayWindow()->findChild<QLabel *>("picture");
        QVERIFY(picture);
        QVERIFY(!picture->pixmap().isNull());
    }

    void designedWindows()
    {
        TrayWindow *trayWindow = m_program->trayWindow();
        QCOMPARE(trayWindow->windowTitle(), QStringLiteral("About Kestrelholm Jotterly"));
        QCOMPARE(trayWindow->size(), kh::sizeUnits(3615, 5175));
        QVERIFY(trayWindow->windowFlags() & Qt::Tool);
        auto *ok = trayWindow->findChild<kh::ClickLabel *>("okButton");
        QVERIFY(ok);
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QCOMPARE(ok->textColor(), QColor(255, 0, 0));
        QVERIFY(ok->font().bold() && ok->font().italic());
        QCOMPARE(ok->font().family(), kh::fontFamily("Comic Sans MS"));

        // The menu must hold these captions in this order, the separator given as "-"; the exit
        // caption's trailing space is expected too.
        QMenu *menu = trayWindow->menu();
        QCOMPARE(menu->objectName(), QStringLiteral("trayMenu"));
        QStringList captions;
        for (QAction *action : menu->actions())
            captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
        QCOMPARE(captions, (QStringList{"Relocate", "About...", "-", "Exit "}));
        QVERIFY(trayWindow->findChild<QAction *>("relocateItem"));
        QVERIFY(trayWindow->findChild<QAction *>("aboutItem"));
        QVERIFY(trayWindow->findChild<QAction *>("exitItem"));

        // A place is stored first so loadNote has somewhere to put the note.
        storePlace(1500, 1500, 4500, 3000);
        NoteWindow *note = m_program->loadNote();
        QVERIFY(note);
        QCOMPARE(note->windowTitle(), QStringLiteral("Kestrelholm Jotterly 1.0"));
        QVERIFY(note->windowFlags() & Qt::Tool);
        QVERIFY(!(note->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QPlainTextEdit *text = note->findChild<QPlainTextEdit *>("noteEdit");
        QCOMPARE(text->palette().color(QPalette::Base), QColor(255, 255, 192));
        QCOMPARE(text->font().family(), kh::fontFamily("Comic Sans MS"));
        QCOMPARE(text->font().pointSizeF(), 9.0);
        QCOMPARE(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

        m_program->openRelocation();
        RelocationWindow *relocate = m_program->relocationWindow();
        QCOMPARE(relocate->windowTitle(), QStringLiteral("Relocate Jotterly"));
        QCOMPARE(relocate->size(), kh::sizeUnits(3510, 2220));
        QCOMPARE(relocate->findChild<QPushButton *>("doneButton")->text(), QStringLiteral("Done"));
        QCOMPARE(relocate->findChild<QLabel *>("hintLabel")->text(),
                 QStringLiteral("Position this window where you want Jotterly to appear. Also, you can "
                                "resize this window to how you want Jotterly to look."));
    }

    // First run: no place stored. The first click writes the (empty) note
    // back, leaves no note window and opens the relocation window.
    void firstClickOpensRelocation_data()
    {
        // The value given to trayIconPressed; both 1 and 2 must act the same when no place is
        // stored.
        QTest::addColumn<int>("button");
        QTest::newRow("left") << 1;
        QTest::newRow("right") << 2;
    }

    void firstClickOpensRelocation()
    {
        QFETCH(int, button);
        m_program->trayWindow()->trayIconPressed(button);
        QVERIFY(!m_program->noteWindow());
        QVERIFY(m_program->relocationWindow());
        QVERIFY(m_program->relocationWindow()->isVisible());
        QVERIFY(!m_program->trayWindow()->menu()->isVisible());
        // Even an empty note is written back on the first click.
        QCOMPARE(noteBytes(), QByteArray("\"\"\r\n"));
        QVERIFY(khtest::DialogAnswerer::boxes().isEmpty());
        // QTRY_VERIFY keeps processing events until no NoteWindow is left among the top-level
        // widgets, not only until the program stops pointing at one.
        const auto noNoteWindow = [] {
            const QWidgetList windows = QApplication::topLevelWidgets();
            return std::none_of(windows.cbegin(), windows.cend(), [](QWidget *w) { return qobject_cast<NoteWindow *>(w); });
        };
        QTRY_VERIFY(noNoteWindow());
    }

    // A Left without a Top counts as no place: the click acts as on a first run, and the old text
    // is written back with a final CR LF added.
    void noTopWritesTheTextBack()
    {
        putNote("\"kept\r\nas it was\"");
        store("Left", "300");
        m_program->trayWindow()->trayIconPressed(1);
        QVERIFY(!m_program->noteWindow());
        QVERIFY(m_program->relocationWindow()->isVisible());
        QCOMPARE(noteBytes(), QByteArray("\"kept\r\nas it was\"\r\n"));
    }

    // "Done" stores the outer place and size in units of 1/1440 inch; the
    // next click shows the note there.
    void doneStoresThePlaceAndTheNoteOpensThere()
    {
        // With nothing stored, the first click opens the relocation window.
        m_program->trayWindow()->trayIconPressed(1);
        RelocationWindow *relocate = m_program->relocationWindow();
        QVERIFY(relocate);
        relocate->setGeometry(100, 60, 300, 200);
        // Waiting for exposure lets the window manager add its frame, so frameGeometry is the
        // outer rectangle that Done stores.
        QVERIFY(QTest::qWaitForWindowExposed(relocate));
        const QRect outer = relocate->frameGeometry();
        QTest::mouseClick(relocate->findChild<QPushButton *>("doneButton"), Qt::LeftButton);
        // Stored values are pixels times 15, for example a 300 pixel frame width is stored as
        // 4500.
        QCOMPARE(stored("Width"), QString::number(outer.width() * 15));
        QCOMPARE(stored("Height"), QString::number(outer.height() * 15));
        QCOMPARE(stored("Top"), QString::number(outer.top() * 15));
        QCOMPARE(stored("Left"), QString::number(outer.left() * 15));
        QTRY_VERIFY(!m_program->relocationWindow());
        QFile settings(kh::SettingsStore::fileFor(kApp));
        QVERIFY(settings.open(QIODevice::ReadOnly));
        const QString written = QString::fromUtf8(settings.readAll());
        // The keys must be written in the order Width, Height, Top, Left. Requiring Width's index
        // to be at least 0 makes the sort check also require all four to be there, since missing
        // keys give -1.
        const QList<qsizetype> order{written.indexOf("Width="), written.indexOf("Height="),
                                     written.indexOf("Top="), written.indexOf("Left=")};
        QVERIFY2(order[0] >= 0 && std::is_sorted(order.begin(), order.end()), qPrintable(written));

        m_program->trayWindow()->trayIconPressed(1);
        NoteWindow *note = m_program->noteWindow();
        QVERIFY(note);
        QVERIFY(note->isVisible());
        QCOMPARE(note->pos(), outer.topLeft());
        // The note's inside is the outer size less the 55 x 325 unit frame, turned back into
        // pixels; the text box fills it.
        const QSize inside(kh::px(outer.width() * 15 - 55), kh::px(outer.height() * 15 - 325));
        QCOMPARE(note->size(), inside);
        QCOMPARE(note->textEdit()->geometry(), QRect(QPoint(0, 0), inside));
    }

    // Only Done stores a place, so closing by the close box leaves 150 and 300 as they were.
    void closeBoxOfRelocationStoresNothing()
    {
        storePlace(150, 300, 4500, 3000);
        m_program->openRelocation();
        m_program->relocationWindow()->move(500, 400);
        QVERIFY(m_program->relocationWindow()->close());
        QCOMPARE(stored("Left"), QStringLiteral("150"));
        QCOMPARE(stored("Top"), QStringLiteral("300"));
    }

    // A second openRelocation reuses the open window rather than making another.
    void relocateTwiceIsOneWindow()
    {
        m_program->openRelocation();
        RelocationWindow *first = m_program->relocationWindow();
        m_program->openRelocation();
        QCOMPARE(m_program->relocationWindow(), first);
    }

    // Top 750 units is 50 pixels and Left 1500 is 100. A missing Left is 10 units, about 0.67
    // pixel, shown at 1. The inside 4500 - 55 = 4445 and 3000 - 325 = 2675 units give 296 x 178
    // pixels.
    void absentValuesHaveDefaults_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QRect>("geometry"); // pixels: left, top, inside width, inside height
        QTest::newRow("all") << "1500" << "4500" << "3000" << QRect(100, 50, 296, 178);
        QTest::newRow("no Left") << "" << "4500" << "3000" << QRect(1, 50, 296, 178);
        // An absent size is 300 units, raised to the least a note can be used at.
        QTest::newRow("no Width") << "1500" << "" << "3000" << QRect(100, 50, 120, 178);
        // The least usable height 1225 less the 325 unit frame is 900 units, 60 pixels.
        QTest::newRow("no Height") << "1500" << "4500" << "" << QRect(100, 50, 296, 60);
    }

    void absentValuesHaveDefaults()
    {
        QFETCH(QString, left);
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QRect, geometry);
        store("Top", "750");
        if (!left.isEmpty())
            store("Left", left);
        if (!width.isEmpty())
            store("Width", width);
        if (!height.isEmpty())
            store("Height", height);
        NoteWindow *note = m_program->loadNote();
        QVERIFY(note);
        QCOMPARE(note->pos(), geometry.topLeft());
        QCOMPARE(note->textEdit()->size(), geometry.size());
    }

    // Positions off the screen or that do not parse must still leave the note wholly within the
    // primary screen's usable area.
    void offScreenPlaceFallsBack_data()
    {
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("left");
        QTest::newRow("far right") << "1500" << "150000";
        QTest::newRow("far above") << "-90000" << "1500";
        QTest::newRow("not a number") << "top" << "1500";
        QTest::newRow("not finite") << "1e309" << "99999999";
    }

    void offScreenPlaceFallsBack()
    {
        QFETCH(QString, top);
        QFETCH(QString, left);
        store("Top", top);
        store("Left", left);
        store("Width", "4500");
        store("Height", "3000");
        NoteWindow *note = m_program->loadNote();
        QVERIFY(note);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(screen.contains(QRect(note->pos(), note->size())), "the note is on the screen");
    }

    // Every stored value broken at once, as a hand edit once left them: the
    // note still opens at a usable size, wholly on the screen.
    void garbageInEveryValueStillShowsTheNote()
    {
        // Width below zero, a Height that is not a number, a Top that is not finite and a Left far
        // off the screen.
        store("Width", "-100");
        store("Height", "abc");
        store("Top", "1e309");
        store("Left", "99999999");
        NoteWindow *note = m_program->loadNote();
        QVERIFY(note);
        note->show();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(screen.contains(QRect(note->pos(), note->size())), "the note is on the screen");
        // The designed size stands in for sizes that are none.
        QCOMPARE(note->textEdit()->size(), kh::sizeUnits(3450, 1965));
        QVERIFY(note->isVisible());
    }

    // A size far beyond the screen (a hand-edited setting) once crashed
    // the note when it was drawn.
    void hugeStoredSizeStillShowsTheNote()
    {
        // The size is cut to the screen, so grab must give an image and the note must fit on the
        // screen.
        storePlace(1500, 1500, 9999999, 9999999);
        m_program->showNote();
        NoteWindow *note = m_program->noteWindow();
        QVERIFY(note);
        QVERIFY(QTest::qWaitForWindowExposed(note));
        QVERIFY(!note->grab().isNull());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(note->width() <= screen.width() && note->height() <= screen.height());
    }

    void doubleClickClosesAndWrites()
    {
        storePlace(1500, 1500, 4500, 3000);
        putNote("\"first\"\r\n");
        m_program->showNote();
        NoteWindow *note = m_program->noteWindow();
        QCOMPARE(note->textEdit()->toPlainText(), QStringLiteral("first"));
        type(note->textEdit(), " and more");
        // A double-click on the text closes the note, writing the typed text first.
        QTest::mouseDClick(note->textEdit()->viewport(), Qt::LeftButton);
        QTRY_VERIFY(!m_program->noteWindow());
        QCOMPARE(noteBytes(), QByteArray("\"first and more\"\r\n"));

        // Shown again, the note is read again.
        putNote("\"changed on disk\"\r\n");
        // Shown again, the text comes from the file, not from the closed window.
        m_program->showNote();
        QCOMPARE(m_program->noteWindow()->textEdit()->toPlainText(), QStringLiteral("changed on disk"));
    }

    // The place stored by "Done" waits until the note is loaded again.
    void openNoteKeepsItsPlace()
    {
        storePlace(1500, 1500, 4500, 3000);
        // The tray click loads the note window hidden; the menu is hidden by hand before
        // relocating.
        m_program->trayWindow()->trayIconPressed(2); // loads the note hidden, as the menu's owner
        NoteWindow *note = m_program->noteWindow();
        QVERIFY(note);
        QVERIFY(!note->isVisible());
        m_program->trayWindow()->menu()->hide();
        m_program->openRelocation();
        m_program->relocationWindow()->move(400, 300);
        QTest::mouseClick(m_program->relocationWindow()->findChild<QPushButton *>("doneButton"), Qt::LeftButton);
        // The hidden window is reused and keeps its old place, 1500 units or 100 pixels, though
        // Done stored a new one.
        m_program->showNote();
        QCOMPARE(m_program->noteWindow(), note);
        QCOMPARE(note->pos(), QPoint(100, 100));
        note->close();
        QTRY_VERIFY(!m_program->noteWindow());
        // Only a newly loaded note uses the place Done stored.
        m_program->showNote();
        QCOMPARE(m_program->noteWindow()->pos(), QPoint(400, 300));
    }

    void exitWritesTheOpenNote()
    {
        storePlace(1500, 1500, 4500, 3000);
        m_program->showNote();
        type(m_program->noteWindow()->textEdit(), "Line one\nLine \"two\"");
        // finished must be emitted exactly once, and only after the note was written with its
        // quotes doubled.
        QSignalSpy finished(m_program.get(), &NoteProgram::finished);
        m_program->trayWindow()->findChild<QAction *>("exitItem")->trigger();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(noteBytes(), QByteArray("\"Line one\r\nLine \"\"two\"\"\"\r\n"));
        QVERIFY(khtest::DialogAnswerer::boxes().isEmpty());
    }

    // What the user typed goes to the file as it is, odd characters included.
    void typedTextIsKeptExactly()
    {
        storePlace(1500, 1500, 4500, 3000);
        m_program->showNote();
        QPlainTextEdit *text = m_program->noteWindow()->textEdit();
        // insertPlainText puts in the no-break space and tab without key events; the Return and
        // Shift+Return below must both come out as ordinary CR LF line breaks.
        text->insertPlainText(QString::fromUtf8("10\u00a0km, \"Caf\u00e9\"\ttab"));
        QTest::keyClick(text, Qt::Key_Return);
        QTest::keyClick(text, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(text, "end");
        QVERIFY(m_program->noteWindow()->close());
        QCOMPARE(noteBytes(), QByteArray("\"10\xc2\xa0km, \"\"Caf\xc3\xa9\"\"\ttab\r\n\r\nend\"\r\n"));
        m_program->showNote();
        QCOMPARE(m_program->noteWindow()->noteText(), QString::fromUtf8("10\u00a0km, \"Caf\u00e9\"\ttab\n\nend"));
    }

    // Exit with no note open ends the program without writing a file.
    void exitWithoutANoteJustEnds()
    {
        QSignalSpy finished(m_program.get(), &NoteProgram::finished);
        m_program->trayWindow()->findChild<QAction *>("exitItem")->trigger();
        QCOMPARE(finished.count(), 1);
        QVERIFY(!QFile::exists(notePath()));
    }

    // The real timer, not fired by hand: the note is on disk within two
    // seconds of the last keystroke.
    void autosaveTimerWritesTheNote()
    {
        storePlace(1500, 1500, 4500, 3000);
        m_program->showNote();
        NoteWindow *note = m_program->noteWindow();
        type(note->textEdit(), "hi");
        // Typing does not write at once; the file appears only when the timer fires.
        QVERIFY(!QFile::exists(notePath()));
        // A 4000 ms limit leaves room over the two seconds the note may take.
        QTRY_COMPARE_WITH_TIMEOUT(noteBytes(), QByteArray("\"hi\"\r\n"), 4000);
        QVERIFY(!note->hasUnsavedTyping());
    }

    // Typing restarts a single-shot timer of under two seconds; when it fires the note
    // is written. The timer is fired here instead of waited for.
    void autosaveAfterTyping()
    {
        storePlace(1500, 1500, 4500, 3000);
        m_program->showNote();
        NoteWindow *note = m_program->noteWindow();
        auto *timer = note->findChild<QTimer *>("autosave");
        QVERIFY(timer);
        QVERIFY(timer->isSingleShot());
        // Written within two seconds of the last keystroke: a coarse timer
        // may fire up to 5% late, so the interval alone does not tell.
        QCOMPARE(timer->timerType(), Qt::PreciseTimer);
        QVERIFY(timer->interval() > 0 && timer->interval() < 2000);
        QVERIFY(!timer->isActive());
        QVERIFY(!QFile::exists(notePath()));

        type(note->textEdit(), "a");
        // The first keystroke starts the timer, and still nothing is written.
        QVERIFY(timer->isActive());
        QVERIFY(!QFile::exists(notePath()));
        type(note->textEdit(), "b");
        // The second keystroke restarted the timer, so nearly the whole interval remains.
        QVERIFY(timer->remainingTime() > timer->interval() - 500);
        // Emitting the timeout signal by hand runs the save without waiting.
        QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
        QCOMPARE(noteBytes(), QByteArray("\"ab\"\r\n"));
        QVERIFY(!note->hasUnsavedTyping());
    }

    // aboutToQuit is emitted by hand, as when the session ends; the typed text must be on disk
    // after it.
    void sessionEndWritesTypedText()
    {
        storePlace(1500, 1500, 4500, 3000);
        m_program->showNote();
        type(m_program->noteWindow()->textEdit(), "before logout");
        QVERIFY(QMetaObject::invokeMethod(qApp, "aboutToQuit"));
        QCOMPARE(noteBytes(), QByteArray("\"before logout\"\r\n"));
    }

    void missingOrEmptyFileOpensEmptyNote_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::newRow("missing") << false;
        QTest::newRow("empty") << true;
    }

    // Missing and zero-byte files both give an empty, visible note with no message box.
    void missingOrEmptyFileOpensEmptyNote()
    {
        QFETCH(bool, exists);
        if (exists)
            putNote(QByteArray());
        storePlace(1500, 1500, 4500, 3000);
        m_program->showNote();
        QVERIFY(m_program->noteWindow()->isVisible());
        QVERIFY(m_program->noteWindow()->textEdit()->toPlainText().isEmpty());
        QVERIFY(khtest::DialogAnswerer::boxes().isEmpty());
    }

    // An unreadable note is reported and kept until the user types.
    void unreadableFileIsKept()
    {
        // A folder in the note file's place makes reading fail.
        QVERIFY(QDir(m_box->file("program")).mkdir("Notes.sts"));
        storePlace(1500, 1500, 4500, 3000);
        m_program->showNote();
        // One exclamation box, naming the file's path, reports that the note could not be read.
        QCOMPARE(khtest::DialogAnswerer::boxes().size(), 1);
        const khtest::DialogAnswerer::Box box = khtest::DialogAnswerer::boxes().first();
        QVERIFY(box.text.contains("could not be read"));
        QVERIFY(box.text.contains(notePath()));
        QCOMPARE(box.icon, kh::MsgBox::Exclamation);

        // Closing without typing must not write over the unreadable file, and must show no new
        // box.
        m_program->noteWindow()->close();
        QTRY_VERIFY(!m_program->noteWindow());
        QVERIFY(QFileInfo(notePath()).isDir());
        QCOMPARE(khtest::DialogAnswerer::boxes().size(), 1);

        // Showing again reads again and shows a second box; Exit without typing leaves the folder
        // and finishes the program once.
        QSignalSpy finished(m_program.get(), &NoteProgram::finished);
        m_program->showNote();
        m_program->trayWindow()->findChild<QAction *>("exitItem")->trigger();
        QVERIFY(QFileInfo(notePath()).isDir());
        QCOMPARE(finished.count(), 1);
        QCOMPARE(khtest::DialogAnswerer::boxes().size(), 2);

        // Once the user types, the note is written (here it still cannot be).
        type(m_program->noteWindow()->textEdit(), "x");
        // After typing, closing tries to write, fails, shows a third box and keeps the note open.
        QVERIFY(!m_program->noteWindow()->close());
        QCOMPARE(khtest::DialogAnswerer::boxes().size(), 3);
        QVERIFY(khtest::DialogAnswerer::boxes().last().text.contains("could not be saved"));
    }

    void unreadableFileIsReplacedWhenTheUserTypes()
    {
        putNote("\"old\"\r\n");
        // With all permissions removed the file cannot be opened, unless the test runs with rights
        // that read any file, which the next check skips.
        QFile::setPermissions(notePath(), QFileDevice::Permissions());
        if (QFile(notePath()).open(QIODevice::ReadOnly))
            QSKIP("running with rights that read any file");
        storePlace(1500, 1500, 4500, 3000);
        m_program->showNote();
        QCOMPARE(khtest::DialogAnswerer::boxes().size(), 1);
        type(m_program->noteWindow()->textEdit(), "new");
        m_program->noteWindow()->close();
        QTRY_VERIFY(!m_program->noteWindow());
        // Permissions are restored only so the test can read the file; the typed text must have
        // replaced the old note.
        QFile::setPermissions(notePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(noteBytes(), QByteArray("\"new\"\r\n"));
    }

    // Typed text that cannot be written is never dropped without a word:
    // the note stays open, and Exit asks first.
    void failedWriteKeepsTheNoteOpen()
    {
        storePlace(1500, 1500, 4500, 3000);
        m_program->showNote();
        NoteWindow *note = m_program->noteWindow();
        // The folder is made after the note was shown, so only the write fails.
        QVERIFY(QDir(m_box->file("program")).mkdir("Notes.sts")); // now nothing can be written there
        type(note->textEdit(), "precious");

        // Firing the autosave timer tries to write and reports that it could not.
        QVERIFY(QMetaObject::invokeMethod(note->findChild<QTimer *>("autosave"), "timeout"));
        QCOMPARE(khtest::DialogAnswerer::boxes().size(), 1);
        QVERIFY(khtest::DialogAnswerer::boxes().last().text.contains("could not be saved"));

        // Closing is refused while the typed text is unsaved, with another box.
        QVERIFY(!note->close());
        QCOMPARE(m_program->noteWindow(), note);
        QCOMPARE(khtest::DialogAnswerer::boxes().size(), 2);

        QSignalSpy finished(m_program.get(), &NoteProgram::finished);
        // Exit asks Yes/No first; answering No keeps the program running.
        khtest::DialogAnswerer::setNextAnswer(kh::MsgBox::AnswerNo);
        m_program->trayWindow()->findChild<QAction *>("exitItem")->trigger();
        QCOMPARE(khtest::DialogAnswerer::boxes().size(), 3);
        QCOMPARE(khtest::DialogAnswerer::boxes().last().buttons, kh::MsgBox::YesNo);
        QCOMPARE(finished.count(), 0);

        // Once the folder is gone the write works, so closing succeeds and saves.
        QVERIFY(QDir(m_box->file("program")).rmdir("Notes.sts"));
        QVERIFY(note->close());
        QCOMPARE(noteBytes(), QByteArray("\"precious\"\r\n"));
    }

    void aboutShowsHidesAndUnloads()
    {
        TrayWindow *trayWindow = m_program->trayWindow();
        QAction *about = trayWindow->findChild<QAction *>("aboutItem");
        // Triggering About twice still gives one visible about window, centred on the screen to
        // within a pixel.
        about->trigger();
        about->trigger();
        QVERIFY(trayWindow->isVisible());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(qAbs(trayWindow->frameGeometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(trayWindow->frameGeometry().center().y() - screen.center().y()) <= 1);
        // OK hides the about window but keeps it loaded and the tray icon up.
        QTest::mouseClick(trayWindow->findChild<kh::ClickLabel *>("okButton"), Qt::LeftButton);
        QVERIFY(!trayWindow->isVisible());
        QVERIFY(m_program->trayWindow());
        QVERIFY(trayWindow->trayIcon()->inTray());

        // The close box unloads it; with no other window the program ends.
        QSignalSpy finished(m_program.get(), &NoteProgram::finished);
        // About is shown again so its close box can be used.
        about->trigger();
        QVERIFY(trayWindow->close());
        QTRY_VERIFY(!m_program->trayWindow());
        QTRY_COMPARE(finished.count(), 1);
    }

    // With the tray window unloaded the program waits while the note is open; after 50 ms finished
    // has still not come, and closing the note then ends it.
    void unloadedLoaderWaitsForTheLastWindow()
    {
        storePlace(1500, 1500, 4500, 3000);
        m_program->showNote();
        QSignalSpy finished(m_program.get(), &NoteProgram::finished);
        m_program->trayWindow()->close();
        QTRY_VERIFY(!m_program->trayWindow());
        QTest::qWait(50);
        QCOMPARE(finished.count(), 0);
        m_program->noteWindow()->close();
        QTRY_COMPARE(finished.count(), 1);
    }

    // Closing the note leaves the tray icon up and the program running.
    void closingTheNoteKeepsTheProgram()
    {
        storePlace(1500, 1500, 4500, 3000);
        m_program->showNote();
        QSignalSpy finished(m_program.get(), &NoteProgram::finished);
        m_program->noteWindow()->close();
        QTRY_VERIFY(!m_program->noteWindow());
        QTest::qWait(50);
        QCOMPARE(finished.count(), 0);
        QVERIFY(m_program->trayWindow()->trayIcon()->inTray());
    }
};

// QTEST_MAIN makes a QApplication, which the windows need.
QTEST_MAIN(TestNoteWindows)
#include "tst_NoteWindows.moc"
