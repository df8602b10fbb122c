// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/widgets/ClickLabel.h"
#include "common/widgets/FileDialog.h"
#include "common/widgets/MsgBox.h"
#include "common/widgets/TrayIcon.h"
#include "common/widgets/WindowKit.h"

#include "DialogAnswerer.h"

#include <QAccessible>
#include <QApplication>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QWindow>
#include <QtTest>

using namespace kh;

// QTEST_MAIN gives this test a QApplication, so real widgets can be made. DialogAnswerer answers
// every message box and file dialog and records what each showed.
class TestDialogsAndControls : public QObject
{
    Q_OBJECT

private slots:
    // The display name set here is what a box without a title takes. DialogAnswerer must be
    // running before any test opens a dialog.
    void initTestCase()
    {
        QApplication::setApplicationDisplayName("Wakesong");
        khtest::DialogAnswerer::start();
    }
    // Runs before each test and empties queued answers and recorded dialogs, so counts such as
    // boxes().size() start from zero.
    void init()
    {
        khtest::DialogAnswerer::clear();
    }

    // Given only a parent and text, a box takes the display name "Wakesong" as its title and shows
    // no icon. A given title and icon are kept as they are.
    void messageBoxTitleDefaultsToProgramTitle()
    {
        QCOMPARE(MsgBox::show(nullptr, "-1990"), MsgBox::AnswerOk);
        QCOMPARE(MsgBox::show(nullptr, "text", "Error - No Playlist.", MsgBox::Exclamation), MsgBox::AnswerOk);
        const auto shown = khtest::DialogAnswerer::boxes();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].title, QStringLiteral("Wakesong"));
        QCOMPARE(shown[0].icon, MsgBox::NoIcon);
        QCOMPARE(shown[1].title, QStringLiteral("Error - No Playlist."));
        QCOMPARE(shown[1].icon, MsgBox::Exclamation);
    }

    void messageBoxAnswers()
    {
        // A queued answer is used by the next box only; after that the first button of YesNo or
        // OkCancel answers.
        khtest::DialogAnswerer::setNextAnswer(MsgBox::AnswerNo);
        QCOMPARE(MsgBox::show(nullptr, "Exit?", "Sure?", MsgBox::Question, MsgBox::YesNo), MsgBox::AnswerNo);
        // With nothing queued the first button answers.
        QCOMPARE(MsgBox::show(nullptr, "Exit?", "Sure?", MsgBox::Question, MsgBox::YesNo), MsgBox::AnswerYes);
        QCOMPARE(MsgBox::show(nullptr, "Go?", "", MsgBox::Question, MsgBox::OkCancel), MsgBox::AnswerOk);
        // A handler chooses per box from its text. The recorded box keeps the answer it was given.
        khtest::DialogAnswerer::setBoxHandler([](const khtest::DialogAnswerer::Box &s) {
            return s.text.contains("cancel me") ? MsgBox::AnswerCancel : MsgBox::AnswerOk;
        });
        QCOMPARE(MsgBox::show(nullptr, "please cancel me", "", MsgBox::Question, MsgBox::OkCancel), MsgBox::AnswerCancel);
        QCOMPARE(khtest::DialogAnswerer::boxes().last().answer, MsgBox::AnswerCancel);
    }

    void fileDialogAnswers()
    {
        // Queued names are used in order, and an empty one gives an empty result. The third call,
        // with nothing queued, is also empty. fileDialogsShown counts all three calls. Each
        // dialog's title defaults to "Open", and its filters are the given pattern followed by
        // "All files (*)".
        khtest::DialogAnswerer::setNextFileName("/music/a.mp3");
        khtest::DialogAnswerer::setNextFileName(QString());
        QCOMPARE(FileDialog::getOpenFileName(nullptr, "*.mp3"), QStringLiteral("/music/a.mp3"));
        QCOMPARE(FileDialog::getOpenFileName(nullptr, "*.mp3"), QString());
        QCOMPARE(FileDialog::getOpenFileName(nullptr), QString());
        QCOMPARE(khtest::DialogAnswerer::fileDialogsShown(), 3);
        const auto shown = khtest::DialogAnswerer::fileDialogs();
        QCOMPARE(shown[0].title, QStringLiteral("Open"));
        QCOMPARE(shown[0].filters, (QStringList{"*.mp3", "All files (*)"}));
    }

    // A plain name with no wildcard, "song.mp3", is recorded as the preselected file name. The
    // folder is recorded as an absolute path.
    void fileDialogOpensInTheFolderGivenWithTheNameGiven()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile song(dir.filePath("song.mp3"));
        QVERIFY(song.open(QIODevice::WriteOnly));
        song.close();
        khtest::DialogAnswerer::setNextFileName(song.fileName());
        QCOMPARE(FileDialog::getOpenFileName(nullptr, "song.mp3", "Choose a song", dir.path()), song.fileName());
        const auto shown = khtest::DialogAnswerer::fileDialogs();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].title, QStringLiteral("Choose a song"));
        QCOMPARE(shown[0].folder, QDir(dir.path()).absolutePath());
        QCOMPARE(shown[0].fileName, QStringLiteral("song.mp3"));
    }

    // A pattern preset lists every type it names, and only those; the rest
    // are a choice of "All files (*)" away.
    void fileDialogListsThePresetTypes_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("listedUnder");
        // The preset separates patterns with "; ", while the listed filter joins them with single
        // spaces. A file of a listed type is recorded under the joined filter, and any other type
        // under "All files (*)".
        const QString media = QStringLiteral("*.mp3; *.wav; *.wma; *.mid; *.midi");
        const QString mediaFilter = QStringLiteral("*.mp3 *.wav *.wma *.mid *.midi");
        const QString all = QStringLiteral("All files (*)");
        QTest::newRow("mp3") << media << "song.mp3" << mediaFilter;
        QTest::newRow("wav") << media << "song.wav" << mediaFilter;
        QTest::newRow("midi") << media << "song.midi" << mediaFilter;
        QTest::newRow("text") << media << "notes.txt" << all;
        QTest::newRow("one pattern") << "*.mp3" << "song.mp3" << "*.mp3";
        QTest::newRow("one pattern, other type") << "*.mp3" << "song.wav" << all;
    }
    void fileDialogListsThePresetTypes()
    {
        QFETCH(QString, preset);
        QFETCH(QString, file);
        QFETCH(QString, listedUnder);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile song(dir.filePath(file));
        QVERIFY(song.open(QIODevice::WriteOnly));
        song.close();
        khtest::DialogAnswerer::setNextFileName(song.fileName());
        QCOMPARE(FileDialog::getOpenFileName(nullptr, preset), song.fileName());
        QCOMPARE(khtest::DialogAnswerer::fileDialogs().constFirst().listedUnder, listedUnder);
    }

    // A focused ClickLabel emits clicked on Space at once. Return is checked with QTRY_COMPARE, so
    // that click may arrive later. A mouse click also counts. For accessibility it is a Button
    // named by its text, or by its tooltip when it has no text.
    void clickLabelIsAKeyboardButton()
    {
        QWidget window;
        ClickLabel label("Reset", &window);
        ClickLabel picture(&window);
        picture.setToolTip("Add a song to the playlist");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(label.focusPolicy(), Qt::StrongFocus);
        QSignalSpy clicks(&label, &ClickLabel::clicked);
        label.setFocus();
        QTest::keyClick(&label, Qt::Key_Space);
        QCOMPARE(clicks.size(), 1);
        QTest::keyClick(&label, Qt::Key_Return);
        QTRY_COMPARE(clicks.size(), 2);
        QTest::mouseClick(&label, Qt::LeftButton);
        QCOMPARE(clicks.size(), 3);

        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(&label);
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::Button);
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Reset"));
        QAccessibleInterface *p = QAccessible::queryAccessibleInterface(&picture);
        QCOMPARE(p->text(QAccessible::Name), QStringLiteral("Add a song to the playlist"));
    }

    // A double click gives doubleClicked and no keyActivated. Space and Enter each give
    // keyActivated. The keys are sent to a label that was never shown.
    void clickLabelDoubleClick()
    {
        ClickLabel label("Week");
        QSignalSpy doubles(&label, &ClickLabel::doubleClicked);
        QSignalSpy keys(&label, &ClickLabel::keyActivated);
        QTest::mouseDClick(&label, Qt::LeftButton);
        QCOMPARE(doubles.size(), 1);
        QCOMPARE(keys.size(), 0);
        // The keyboard reaches what a double click opens.
        QTest::keyClick(&label, Qt::Key_Space);
        QTest::keyClick(&label, Qt::Key_Enter);
        QCOMPARE(keys.size(), 2);
    }

    // The offscreen platform has no tray, so the test drives the child QSystemTrayIcon's activated
    // signal by hand. Trigger becomes buttonEvent 1 and Context becomes 2. DoubleClick gives only
    // doubleClicked. setInTray(false) hides the icon.
    void trayButtonCodes()
    {
        TrayIcon tray;
        QVERIFY(!TrayIcon::available()); // no tray host on the offscreen platform
        tray.setTip("Wakesong 1.0");
        QCOMPARE(tray.tip(), QStringLiteral("Wakesong 1.0"));
        QSignalSpy buttons(&tray, &TrayIcon::buttonEvent);
        QSignalSpy doubles(&tray, &TrayIcon::doubleClicked);
        auto *icon = tray.findChild<QSystemTrayIcon *>();
        QVERIFY(icon);
        emit icon->activated(QSystemTrayIcon::Trigger);
        emit icon->activated(QSystemTrayIcon::Context);
        emit icon->activated(QSystemTrayIcon::DoubleClick);
        QCOMPARE(buttons.size(), 2);
        QCOMPARE(buttons[0].first().toInt(), 1);
        QCOMPARE(buttons[1].first().toInt(), 2);
        QCOMPARE(doubles.size(), 1);
        tray.setInTray(true);
        QVERIFY(tray.inTray());
        tray.setInTray(false);
        QVERIFY(!icon->isVisible());
    }

    // A window brought forward while another of the program covers the
    // screen stands in front of it as its own, and back with its owner once
    // the full-screen window is gone.
    void bringToFrontOverAFullScreenWindow()
    {
        // The owner is a shown top-level window, dialog is its Qt::Dialog child, and cover is a
        // separate top-level window made full screen. bringToFront shows dialog and makes cover's
        // window its transient parent.
        QWidget owner;
        owner.show();
        auto *dialog = new QWidget(&owner, Qt::Dialog);
        auto *cover = new QWidget;
        cover->showFullScreen();
        QVERIFY(QTest::qWaitForWindowExposed(cover));
        kh::bringToFront(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowHandle()->transientParent(), cover->windowHandle());
        // Closed and brought forward again while the cover stays.
        dialog->hide();
        kh::bringToFront(dialog);
        QCOMPARE(dialog->windowHandle()->transientParent(), cover->windowHandle());
        dialog->hide();
        // Deleting cover is enough to restore owner as the transient parent. No further
        // bringToFront call is needed, even though dialog is hidden.
        delete cover;
        QCOMPARE(dialog->windowHandle()->transientParent(), owner.windowHandle());
        // With nothing full screen it keeps its owner.
        kh::bringToFront(dialog);
        QCOMPARE(dialog->windowHandle()->transientParent(), owner.windowHandle());
    }
};

QTEST_MAIN(TestDialogsAndControls)
#include "tst_DialogsAndControls.moc"
