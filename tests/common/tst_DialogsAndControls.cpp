/*
 * Exercises the shared dialog and control helpers on the offscreen platform. Message boxes and
 * file dialogs run in test mode, where each call is recorded and answered from a queue or a
 * handler instead of opening a window. ClickLabel is driven by keys and mouse and read through
 * accessibility, and TrayIcon's activation reasons are fed in by hand. bringToFront is checked
 * against a full-screen window. initTestCase turns test mode on once, and init clears the recorded
 * calls and queued answers so no test sees another's leftovers.
 */
#include "common/ClickLabel.h"
#include "common/FileDialog.h"
#include "common/MsgBox.h"
#include "common/TrayIcon.h"
#include "common/WindowKit.h"

#include <QAccessible>
#include <QApplication>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QWindow>
#include <QtTest>

using namespace kh;

class TestDialogsAndControls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QApplication::setApplicationDisplayName("Wakesong");
        MsgBox::setTestMode(true);
        FileDialog::setTestMode(true);
    }
    void init()
    {
        MsgBox::clear();
        FileDialog::clear();
    }

    void messageBoxTitleDefaultsToProgramTitle()
    {
        // No title is passed, so the record shows the display name set in initTestCase and no
        // icon.
        QCOMPARE(MsgBox::show(nullptr, "-1990"), MsgBox::AnswerOk);
        QCOMPARE(MsgBox::show(nullptr, "text", "Error - No Playlist.", MsgBox::Exclamation), MsgBox::AnswerOk);
        const auto shown = MsgBox::shown();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].title, QStringLiteral("Wakesong"));
        QCOMPARE(shown[0].icon, MsgBox::NoIcon);
        QCOMPARE(shown[1].title, QStringLiteral("Error - No Playlist."));
        QCOMPARE(shown[1].icon, MsgBox::Exclamation);
    }

    void messageBoxAnswers()
    {
        // A queued answer is used by the next show only, so the call after it gets the default.
        MsgBox::setNextAnswer(MsgBox::AnswerNo);
        QCOMPARE(MsgBox::show(nullptr, "Exit?", "Sure?", MsgBox::Question, MsgBox::YesNo), MsgBox::AnswerNo);
        // With nothing queued the first button answers.
        QCOMPARE(MsgBox::show(nullptr, "Exit?", "Sure?", MsgBox::Question, MsgBox::YesNo), MsgBox::AnswerYes);
        // For OkCancel the first button is Ok, so Ok is what comes back with nothing queued.
        QCOMPARE(MsgBox::show(nullptr, "Go?", "", MsgBox::Question, MsgBox::OkCancel), MsgBox::AnswerOk);
        // The handler picks the answer from the recorded call, here by looking at its text.
        MsgBox::setHandler([](const MsgBox::Shown &s) {
            return s.text.contains("cancel me") ? MsgBox::AnswerCancel : MsgBox::AnswerOk;
        });
        QCOMPARE(MsgBox::show(nullptr, "please cancel me", "", MsgBox::Question, MsgBox::OkCancel), MsgBox::AnswerCancel);
        QCOMPARE(MsgBox::shown().last().answer, MsgBox::AnswerCancel);
    }

    void fileDialogAnswers()
    {
        // Answers queue in order: a path, then an empty string, which is what a cancelled dialog
        // returns.
        FileDialog::setNextFileName("/music/a.mp3");
        FileDialog::setNextFileName(QString());
        QCOMPARE(FileDialog::getOpenFileName(nullptr, "*.mp3"), QStringLiteral("/music/a.mp3"));
        QCOMPARE(FileDialog::getOpenFileName(nullptr, "*.mp3"), QString());
        // With the queue empty the call returns an empty string but still counts as shown, which
        // makes three.
        QCOMPARE(FileDialog::getOpenFileName(nullptr), QString());
        QCOMPARE(FileDialog::timesShown(), 3);
    }

    void clickLabelIsAKeyboardButton()
    {
        QWidget window;
        ClickLabel label("Reset", &window);
        ClickLabel picture(&window);
        // The picture label has no text, so its tooltip has to serve as its accessible name.
        picture.setToolTip("Add a song to the playlist");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(label.focusPolicy(), Qt::StrongFocus);
        QSignalSpy clicks(&label, &ClickLabel::clicked);
        label.setFocus();
        QTest::keyClick(&label, Qt::Key_Space);
        QCOMPARE(clicks.size(), 1);
        QTest::keyClick(&label, Qt::Key_Return);
        // QTRY_COMPARE keeps processing events until the count reaches two or times out, so Return
        // passes whether its click is emitted at once or later.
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

    void clickLabelDoubleClick()
    {
        // The label is never shown here; the events are sent to it directly.
        ClickLabel label("Week");
        QSignalSpy doubles(&label, &ClickLabel::doubleClicked);
        QSignalSpy keys(&label, &ClickLabel::keyActivated);
        QTest::mouseDClick(&label, Qt::LeftButton);
        QCOMPARE(doubles.size(), 1);
        // A double click must not also count as key activation.
        QCOMPARE(keys.size(), 0);
        // The keyboard reaches what a double click opens.
        QTest::keyClick(&label, Qt::Key_Space);
        // Space and the keypad Enter key each emit keyActivated once.
        QTest::keyClick(&label, Qt::Key_Enter);
        QCOMPARE(keys.size(), 2);
    }

    void trayButtonCodes()
    {
        TrayIcon tray;
        QVERIFY(!TrayIcon::available()); // no tray host on the offscreen platform
        tray.setTip("Wakesong 1.0");
        QCOMPARE(tray.tip(), QStringLiteral("Wakesong 1.0"));
        QSignalSpy buttons(&tray, &TrayIcon::buttonEvent);
        QSignalSpy doubles(&tray, &TrayIcon::doubleClicked);
        // TrayIcon keeps a QSystemTrayIcon child, and emitting that child's activated signal plays
        // the part of clicks from a tray host.
        auto *icon = tray.findChild<QSystemTrayIcon *>();
        QVERIFY(icon);
        emit icon->activated(QSystemTrayIcon::Trigger);
        emit icon->activated(QSystemTrayIcon::Context);
        emit icon->activated(QSystemTrayIcon::DoubleClick);
        // Trigger maps to button code 1 and Context to 2, while DoubleClick goes only to
        // doubleClicked, giving two button events and one double click.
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
        QWidget owner;
        owner.show();
        // As a child with Qt::Dialog, the dialog has the owner window as its transient parent
        // while nothing is full screen.
        auto *dialog = new QWidget(&owner, Qt::Dialog);
        auto *cover = new QWidget;
        cover->showFullScreen();
        QVERIFY(QTest::qWaitForWindowExposed(cover));
        kh::bringToFront(dialog);
        QVERIFY(dialog->isVisible());
        // bringToFront both shows the dialog and makes the full-screen window its transient
        // parent.
        QCOMPARE(dialog->windowHandle()->transientParent(), cover->windowHandle());
        // Closed and brought forward again while the cover stays.
        dialog->hide();
        kh::bringToFront(dialog);
        QCOMPARE(dialog->windowHandle()->transientParent(), cover->windowHandle());
        dialog->hide();
        delete cover;
        // Deleting the cover returns the transient parent to the owner even though the dialog is
        // hidden.
        QCOMPARE(dialog->windowHandle()->transientParent(), owner.windowHandle());
        // With nothing full screen it keeps its owner.
        kh::bringToFront(dialog);
        QCOMPARE(dialog->windowHandle()->transientParent(), owner.windowHandle());
    }
};

QTEST_MAIN(TestDialogsAndControls)
#include "tst_DialogsAndControls.moc"
