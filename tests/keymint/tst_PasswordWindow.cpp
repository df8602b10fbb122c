// SPDX-License-Identifier: GPL-3.0-or-later
#include "keymint/AboutWindow.h"
#include "keymint/PasswordBox.h"
#include "keymint/PasswordWindow.h"

#include "common/widgets/ClickLabel.h"
#include "common/widgets/Layout.h"
#include "common/widgets/MsgBox.h"

#include "DialogAnswerer.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QtTest>

#include <memory>

using kh::MsgBox;

namespace {

// Counts how often a widget is shown and hidden.
class ShowSpy : public QObject
{
public:
    // Counting starts only when the filter is installed, so anything shown or hidden before the
    // spy existed is not counted.
    explicit ShowSpy(QWidget *widget) { widget->installEventFilter(this); }
    int shows = 0;
    int hides = 0;

protected:
    // Returns false so every event still reaches the widget. The spy counts Show and Hide events,
    // not visibility changes of the widget's parents.
    bool eventFilter(QObject *, QEvent *event) override
    {
        shows += event->type() == QEvent::Show;
        hides += event->type() == QEvent::Hide;
        return false;
    }
};

// These texts must match the window's message boxes exactly, because runOrder uses the text to
// tell the discard question from the empty-count error.
const QString kDisgardText = QStringLiteral("If you continue, you will clear out your last generated password! Continue?");
const QString kDisgardTitle = QStringLiteral("Kestrelholm Password Generator 1.0 - Disgard previous password?");
const QString kEmptyText = QStringLiteral("Please insert the number of characters of this password.");
const QString kEmptyTitle = QStringLiteral("Kestrelholm Password Cracker 1.0 - Error");

} // namespace

// Each test gets a fresh window from init, and cleanup deletes it. Message boxes are read back
// through DialogAnswerer::boxes(), and the answer to the next question is chosen with
// setNextAnswer.
class TestForm1 : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opensAsDesigned();
    void controlsSitWhereDesigned_data();
    void controlsSitWhereDesigned();
    void controlsAnswerOverTheirWholeArea_data();
    void controlsAnswerOverTheirWholeArea();
    void countOfOneGivesOneCharacterAndHidesTheBar();
    void eachOptionKeepsItsAlphabet_data();
    void eachOptionKeepsItsAlphabet();
    void runOrder_data();
    void runOrder();
    void refusedCountChangesNothing_data();
    void refusedCountChangesNothing();
    void typedTextCountsAsAPassword();
    void millionCharactersWrapAnywhere();
    void helpAboutOpensTheAboutWindowModally();
    void pictureIsDrawn();
    void copyMarksThePasswordSecret_data();
    void copyMarksThePasswordSecret();
    void exitClearsOnlyItsOwnPassword();
    void exitClearsTheCopyAfterADragOfAPart();

private:
    // Looks a control up by object name. A missing name ends the whole run with qFatal, because
    // every later use of the result would dereference null.
    template<typename T> T *child(const char *name)
    {
        T *found = form->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    // The click runs the window's handler before mouseClick returns, so callers read the results
    // straight after.
    void generate(const QString &count)
    {
        child<QLineEdit>("camount")->setText(count);
        QTest::mouseClick(child<QPushButton>("generateButton"), Qt::LeftButton);
    }
    QString passwordText() { return child<QPlainTextEdit>("password")->toPlainText(); }

    // A test that deletes the window itself sets this to null, so the delete in cleanup does
    // nothing.
    keymint::PasswordWindow *form = nullptr;
};

// The answerer starts before the window exists so that no box can slip past it. Waiting for
// exposure makes focus, childAt and geometry reflect the window as shown.
void TestForm1::init()
{
    khtest::DialogAnswerer::start();
    form = new keymint::PasswordWindow;
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
}

void TestForm1::cleanup()
{
    delete form;
    form = nullptr;
    khtest::DialogAnswerer::clear();
}

void TestForm1::opensAsDesigned()
{
    QCOMPARE(form->windowTitle(), QStringLiteral("The Kestrelholm Password Generator 1.0"));
    QCOMPARE(form->size(), kh::sizeUnits(8160, 6390));
    QCOMPARE(form->palette().color(QPalette::Window), QColor(Qt::black));

    QCOMPARE(child<QLabel>("titleLabel")->text(), QStringLiteral("Kestrelholm Password Generator 1.0"));
    QCOMPARE(child<QLabel>("titleLabel")->font().pointSizeF(), 20.25);
    QCOMPARE(child<QLabel>("titleLabel")->palette().color(QPalette::WindowText), QColor(192, 192, 192));
    QVERIFY(child<QLabel>("webLabel")->font().italic());
    QCOMPARE(child<QLabel>("webLabel")->font().pointSizeF(), 14.25);
    auto *help = child<kh::ClickLabel>("aboutButton");
    QCOMPARE(help->text(), QStringLiteral("Help/About..."));
    QVERIFY(help->font().bold());
    QCOMPARE(help->font().pointSizeF(), 12.0);
    QVERIFY(help->alignment() & Qt::AlignRight);
    QCOMPARE(help->focusPolicy(), Qt::StrongFocus);
    // Focus starts in the count box, so the user can type a count at once.
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>("camount"));
    QVERIFY(child<QPlainTextEdit>("password")->tabChangesFocus());
    QCOMPARE(child<QLabel>("countCaption")->text(), QStringLiteral("How Many Characters:"));
    QCOMPARE(child<QLabel>("passwordCaption")->text(), QStringLiteral("Generated Password..."));
    QVERIFY(child<QLabel>("passwordCaption")->font().bold());
    QVERIFY(child<QLabel>("descriptionLabel")->text().contains(QLatin1String("Help/About")));
    QVERIFY(child<QLabel>("descriptionLabel")->alignment() & Qt::AlignHCenter);
    QCOMPARE(child<QPushButton>("generateButton")->text(), QStringLiteral("Generate"));
    QVERIFY(child<QLineEdit>("camount")->text().isEmpty());
    QVERIFY(passwordText().isEmpty());

    // The options are found by the object names charsetOption(0) to charsetOption(2), and the
    // third one is checked when the window opens.
    QCOMPARE(child<QRadioButton>("charsetOption(0)")->text(), QStringLiteral("Letters Only"));
    QCOMPARE(child<QRadioButton>("charsetOption(1)")->text(), QStringLiteral("Numbers Only"));
    QCOMPARE(child<QRadioButton>("charsetOption(2)")->text(), QStringLiteral("Letters And Numbers"));
    QVERIFY(!child<QRadioButton>("charsetOption(0)")->isChecked());
    QVERIFY(!child<QRadioButton>("charsetOption(1)")->isChecked());
    QVERIFY(child<QRadioButton>("charsetOption(2)")->isChecked());

    auto *box = child<QPlainTextEdit>("password");
    QVERIFY(!box->isReadOnly());
    QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // The bar stays hidden until a run produces characters.
    QVERIFY(!child<QProgressBar>("percent")->isVisible());
}

// Each row gives a control's expected geometry, computed by rectUnits from the same units the
// window's layout uses.
void TestForm1::controlsSitWhereDesigned_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::newRow("titleLabel") << "titleLabel" << kh::rectUnits(600, 120, 6975, 495);
    QTest::newRow("webLabel") << "webLabel" << kh::rectUnits(600, 600, 6855, 375);
    QTest::newRow("aboutButton") << "aboutButton" << kh::rectUnits(6000, 720, 1815, 255);
    QTest::newRow("countCaption") << "countCaption" << kh::rectUnits(240, 1200, 2055, 255);
    QTest::newRow("camount") << "camount" << kh::rectUnits(2400, 1200, 1815, 285);
    QTest::newRow("generateButton") << "generateButton" << kh::rectUnits(5880, 1200, 1935, 735);
    QTest::newRow("passwordCaption") << "passwordCaption" << kh::rectUnits(240, 2280, 2895, 375);
    QTest::newRow("password") << "password" << kh::rectUnits(225, 2625, 7575, 1125);
    QTest::newRow("percent") << "percent" << kh::rectUnits(240, 4065, 4965, 285);
    QTest::newRow("descriptionLabel") << "descriptionLabel" << kh::rectUnits(300, 4560, 4935, 1455);
    QTest::newRow("pictureLabel") << "pictureLabel" << kh::rectUnits(5625, 4005, 2400, 2265);
}

void TestForm1::controlsSitWhereDesigned()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QWidget *control = form->findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), place);
}

// Only the controls the user clicks or types into are listed here.
void TestForm1::controlsAnswerOverTheirWholeArea_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"aboutButton", "camount", "generateButton", "charsetOption(0)", "charsetOption(1)", "charsetOption(2)", "password"})
        QTest::newRow(name) << name;
}

// No control lies over a corner of another that the user clicks or types in,
// and no option's caption is cut off.
void TestForm1::controlsAnswerOverTheirWholeArea()
{
    QFETCH(QString, name);
    QWidget *control = form->findChild<QWidget *>(name);
    QVERIFY(control);
    // Moving one pixel in from each edge keeps the corner points inside the control's own area, so
    // a neighbour that shares the border pixel is not hit.
    const QRect area = control->geometry().adjusted(1, 1, -1, -1);
    for (const QPoint &corner : {area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight()}) {
        // childAt returns the deepest child, such as the text box's viewport, which is why an
        // inner widget of the control is also accepted. A null hit fails and is reported as
        // "nothing".
        QWidget *hit = form->childAt(corner);
        QVERIFY2(hit == control || control->isAncestorOf(hit),
                 qPrintable(QStringLiteral("(%1, %2) is %3").arg(corner.x()).arg(corner.y())
                                .arg(hit ? hit->objectName() : QStringLiteral("nothing"))));
    }
    // A radio button's size hint is the width its caption needs. Any hint wider than the button
    // means the caption is cut off.
    if (qobject_cast<QRadioButton *>(control))
        QVERIFY(control->sizeHint().width() <= control->width());
}

// A one-character run still shows the bar exactly once and then hides it. The maximum is set to
// the count (1), and the value is back at 0 afterwards.
void TestForm1::countOfOneGivesOneCharacterAndHidesTheBar()
{
    auto *bar = child<QProgressBar>("percent");
    ShowSpy spy(bar);
    generate(QStringLiteral("1"));
    QCOMPARE(passwordText().size(), 1);
    QCOMPARE(spy.shows, 1);
    QCOMPARE(spy.hides, 1);
    QVERIFY(!bar->isVisible());
    QCOMPARE(bar->maximum(), 1);
    QCOMPARE(bar->value(), 0);
    QVERIFY(khtest::DialogAnswerer::boxes().isEmpty());
}

void TestForm1::eachOptionKeepsItsAlphabet_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("pattern");
    // Anchored to exactly 5000 characters. The letters start at B and the digits at 1, matching
    // the generator's alphabets.
    QTest::newRow("Letters Only") << "charsetOption(0)" << "^[B-Z]{5000}$";
    QTest::newRow("Numbers Only") << "charsetOption(1)" << "^[1-9]{5000}$";
    QTest::newRow("Letters And Numbers") << "charsetOption(2)" << "^[B-Z1-9]{5000}$";
}

void TestForm1::eachOptionKeepsItsAlphabet()
{
    QFETCH(QString, option);
    QFETCH(QString, pattern);
    QTest::mouseClick(form->findChild<QRadioButton *>(option), Qt::LeftButton);
    generate(QStringLiteral("5000"));
    QVERIFY(QRegularExpression(pattern).match(passwordText()).hasMatch());
    QVERIFY(!child<QProgressBar>("percent")->isVisible());
}

// Each row gives the text in the box beforehand, the typed count, the answer to the question, the
// messages expected in order, and the final length.
void TestForm1::runOrder_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("count");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("lengthAfter"); // -1: the old password is kept

    // The rows show this order: the discard question comes before the empty-count check. So "old
    // password, OK, no count" raises both boxes and leaves the box empty, while Cancel stops after
    // the question and keeps the old text.
    const int ok = MsgBox::AnswerOk, cancel = MsgBox::AnswerCancel;
    QTest::newRow("empty box, count") << "" << "8" << ok << QStringList() << 8;
    QTest::newRow("empty box, no count") << "" << "" << ok << QStringList{kEmptyText} << 0;
    QTest::newRow("old password, OK") << "OLDPASS1" << "12" << ok << QStringList{kDisgardText} << 12;
    QTest::newRow("old password, Cancel") << "OLDPASS1" << "12" << cancel << QStringList{kDisgardText} << -1;
    QTest::newRow("old password, OK, no count") << "OLDPASS1" << "" << ok << QStringList{kDisgardText, kEmptyText} << 0;
    QTest::newRow("old password, Cancel, no count") << "OLDPASS1" << "" << cancel << QStringList{kDisgardText} << -1;
}

void TestForm1::runOrder()
{
    QFETCH(QString, before);
    QFETCH(QString, count);
    QFETCH(int, answer);
    QFETCH(QStringList, messages);
    QFETCH(int, lengthAfter);

    // With an old password, Numbers Only is chosen first, so the check on the option below can
    // show that a run leaves the choice alone.
    if (!before.isEmpty()) {
        child<QRadioButton>("charsetOption(1)")->setChecked(true);
        child<QPlainTextEdit>("password")->setPlainText(before);
    }
    // In rows with no question, this answer goes unused.
    khtest::DialogAnswerer::setNextAnswer(MsgBox::Answer(answer));
    ShowSpy bar(child<QProgressBar>("percent"));
    generate(count);
    // The bar shows only in a run that produces characters.
    QCOMPARE(bar.shows, lengthAfter > 0 ? 1 : 0);

    QStringList texts;
    for (const khtest::DialogAnswerer::Box &box : khtest::DialogAnswerer::boxes())
        texts << box.text;
    QCOMPARE(texts, messages);
    // Any box whose text is not the discard question is taken as the empty-count error, and its
    // title, icon and buttons are checked on that basis.
    for (const khtest::DialogAnswerer::Box &box : khtest::DialogAnswerer::boxes()) {
        if (box.text == kDisgardText) {
            QCOMPARE(box.title, kDisgardTitle);
            QCOMPARE(box.icon, MsgBox::Question);
            QCOMPARE(box.buttons, MsgBox::OkCancel);
        } else {
            QCOMPARE(box.title, kEmptyTitle);
            QCOMPARE(box.icon, MsgBox::Exclamation);
            QCOMPARE(box.buttons, MsgBox::Ok);
        }
    }
    // A length of -1 means the old text must survive unchanged. Otherwise only the length is
    // checked, since the characters are random.
    if (lengthAfter < 0)
        QCOMPARE(passwordText(), before);
    else
        QCOMPARE(passwordText().size(), lengthAfter);
    // The count box keeps what was typed, whether or not the run went ahead.
    QCOMPARE(child<QLineEdit>("camount")->text(), count);
    QVERIFY(child<QRadioButton>("charsetOption(1)")->isChecked() == !before.isEmpty());
    QVERIFY(!child<QProgressBar>("percent")->isVisible());
}

// The counts covered are: not whole numbers, blanks only, below 1, above 1,000,000, and 4294967296
// (2^32). The last one must still be reported as over the upper limit.
void TestForm1::refusedCountChangesNothing_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("says");
    QTest::newRow("letters") << "abc" << "whole number";
    QTest::newRow("fraction") << "2.5" << "whole number";
    QTest::newRow("blanks") << "  " << "whole number";
    QTest::newRow("zero") << "0" << "at least 1";
    QTest::newRow("negative") << "-4" << "at least 1";
    QTest::newRow("over the limit") << "1000001" << "at most 1,000,000";
    QTest::newRow("beyond 32 bits") << "4294967296" << "at most 1,000,000";
}

// Refused before the question, so neither an old password nor an empty box is touched.
void TestForm1::refusedCountChangesNothing()
{
    QFETCH(QString, count);
    QFETCH(QString, says);

    // Runs once with an empty box and once with an old password. The recorded boxes are cleared on
    // each pass, so the count of 1 covers this pass only.
    for (const QString &before : {QString(), QStringLiteral("KEEPME42")}) {
        khtest::DialogAnswerer::clear();
        child<QPlainTextEdit>("password")->setPlainText(before);
        generate(count);
        QCOMPARE(khtest::DialogAnswerer::boxes().size(), 1);
        const khtest::DialogAnswerer::Box box = khtest::DialogAnswerer::boxes().first();
        QVERIFY2(box.text.contains(says), qPrintable(box.text));
        QCOMPARE(box.icon, MsgBox::Exclamation);
        QCOMPARE(box.buttons, MsgBox::Ok);
        // The refusal title is only required to be non-empty.
        QVERIFY(!box.title.isEmpty());
        QCOMPARE(passwordText(), before);
        QCOMPARE(child<QLineEdit>("camount")->text(), count);
        QVERIFY(!child<QProgressBar>("percent")->isVisible());
    }
}

// A character typed by hand makes the box count as holding a password, so Generate asks before
// replacing it.
void TestForm1::typedTextCountsAsAPassword()
{
    auto *box = child<QPlainTextEdit>("password");
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("x"));
    khtest::DialogAnswerer::setNextAnswer(MsgBox::AnswerCancel);
    generate(QStringLiteral("4"));
    QCOMPARE(khtest::DialogAnswerer::boxes().size(), 1);
    QCOMPARE(khtest::DialogAnswerer::boxes().first().text, kDisgardText);
    QCOMPARE(passwordText(), QStringLiteral("x"));

    // This second press gets no new setNextAnswer, and it must still end with four generated
    // characters and the typed x gone.
    generate(QStringLiteral("4"));
    QCOMPARE(passwordText().size(), 4);
    QVERIFY(!passwordText().contains(QLatin1Char('x')));
}

// A password has no spaces, so the box must break lines at any character for the text to wrap at
// all.
void TestForm1::millionCharactersWrapAnywhere()
{
    auto *box = child<QPlainTextEdit>("password");
    QCOMPARE(box->wordWrapMode(), QTextOption::WrapAnywhere);
    QCOMPARE(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // 1,000,000 is the largest count accepted, as refusedCountChangesNothing shows.
    generate(QStringLiteral("1000000"));
    QCOMPARE(passwordText().size(), 1000000);
    // Wrapped into many lines: the scroll bar has somewhere to go.
    QTRY_VERIFY(box->verticalScrollBar()->maximum() > 1000);
}

// Clicking the label opens a modal window, and mouseClick does not return until it closes. The
// zero-delay timer therefore runs inside that modal loop and must close the window, or the test
// would hang.
void TestForm1::helpAboutOpensTheAboutWindowModally()
{
    bool seen = false;
    QTimer::singleShot(0, this, [&] {
        auto *about = qobject_cast<keymint::AboutWindow *>(QApplication::activeModalWidget());
        if (about) {
            seen = about->isVisible() && about->isModal();
            QTest::mouseClick(about->findChild<QPushButton *>(QStringLiteral("okButton")), Qt::LeftButton);
        }
    });
    QTest::mouseClick(child<kh::ClickLabel>("aboutButton"), Qt::LeftButton);
    // Back here only once the window has closed again.
    QVERIFY(seen);
    QVERIFY(!QApplication::activeModalWidget());
    // A closed About window must not remain as a child of the main window.
    QVERIFY(form->findChildren<keymint::AboutWindow *>().isEmpty());

    // The keyboard reaches it too; the close box closes it.
    seen = false;
    // The label takes strong focus, so Space on it opens the window as a click does.
    auto *help = child<kh::ClickLabel>("aboutButton");
    help->setFocus();
    QTimer::singleShot(0, this, [&] {
        if (auto *about = qobject_cast<keymint::AboutWindow *>(QApplication::activeModalWidget())) {
            seen = true;
            about->close();
        }
    });
    QTest::keyClick(help, Qt::Key_Space);
    QVERIFY(seen);
}

void TestForm1::pictureIsDrawn()
{
    // Comparing the device-independent size keeps the check the same on high-DPI screens.
    const QPixmap picture = child<QLabel>("pictureLabel")->pixmap();
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.deviceIndependentSize().toSize(), kh::sizeUnits(2400, 2265));
    // Not a black square: something was drawn on it.
    const QImage image = picture.toImage();
    // Samples every fourth pixel in each direction and counts those brighter than gray level 60
    // out of 255. For an image 160 pixels wide, that makes 40 samples per sampled row.
    int lit = 0;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            lit += qGray(image.pixel(x, y)) > 60;
    QVERIFY(lit > 50);
    QVERIFY(!form->windowIcon().pixmap(32, 32).isNull());
}

void TestForm1::copyMarksThePasswordSecret_data()
{
    // Covers both ways of copying: the keyboard shortcut and the Copy entry of the context menu.
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("Ctrl+C") << false;
    QTest::newRow("context menu") << true;
}

// Clipboard managers keep no history of text carrying this hint.
void TestForm1::copyMarksThePasswordSecret()
{
    QFETCH(bool, fromMenu);
    // Clearing first means clipboard content left over from before cannot satisfy the checks.
    QGuiApplication::clipboard()->clear();
    generate(QStringLiteral("12"));
    auto *box = child<QPlainTextEdit>("password");
    box->setFocus();
    box->selectAll();
    if (fromMenu) {
        // createStandardContextMenu hands back a new menu that the caller owns, so unique_ptr
        // deletes it. Mnemonic ampersands are removed before the caption is matched, and the last
        // match is used.
        std::unique_ptr<QMenu> menu(box->createStandardContextMenu());
        QAction *copy = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->text().remove(QLatin1Char('&')).startsWith(QStringLiteral("Copy")))
                copy = action;
        }
        QVERIFY(copy);
        copy->trigger();
    } else {
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    }
    // The copy must carry the full text as text/plain, plus the password-manager hint set to
    // "secret".
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QCOMPARE(data->text(), passwordText());
    QVERIFY2(data->formats().contains(QStringLiteral("text/plain")), qPrintable(data->formats().join(' ')));
    QCOMPARE(data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
}

// The clipboard is cleared on exit only while it still holds the window's own copy.
void TestForm1::exitClearsOnlyItsOwnPassword()
{
    generate(QStringLiteral("8"));
    auto *box = child<QPlainTextEdit>("password");
    box->selectAll();
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), passwordText());
    // Deleting the window is what triggers the clearing.
    delete form;
    form = nullptr;
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());

    // Something copied elsewhere since stays.
    form = new keymint::PasswordWindow;
    form->show();
    generate(QStringLiteral("8"));
    box = child<QPlainTextEdit>("password");
    box->selectAll();
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    // Another setText replaces the clipboard contents, so the window's copy is no longer there to
    // clear.
    QGuiApplication::clipboard()->setText(QStringLiteral("a shopping list"));
    delete form;
    form = nullptr;
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("a shopping list"));
}

// Data made for a drag (or, on an X desktop, for the mouse selection) of a
// part of the password after the copy does not make the copy stay behind.
void TestForm1::exitClearsTheCopyAfterADragOfAPart()
{
    // Maker is never created. Its using-declaration only makes the protected
    // createMimeDataFromSelection nameable from here. The member pointer taken through it names
    // the base member, so it applies to the real box, and a virtual override is still dispatched.
    struct Maker : keymint::PasswordBox {
        using keymint::PasswordBox::createMimeDataFromSelection;
    };
    generate(QStringLiteral("8"));
    auto *box = child<keymint::PasswordBox>("password");
    box->selectAll();
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), passwordText());

    // The anchor sits at 2 and the cursor at 5, which selects characters 2 to 4. That is mid(2,
    // 3).
    QTextCursor part = box->textCursor();
    part.setPosition(2);
    part.setPosition(5, QTextCursor::KeepAnchor);
    box->setTextCursor(part);
    const auto make = &Maker::createMimeDataFromSelection;
    // The caller owns the returned QMimeData, so unique_ptr deletes it.
    std::unique_ptr<QMimeData> dragged((box->*make)());
    QCOMPARE(dragged->text(), passwordText().mid(2, 3));

    // Even after data was made from a part of the password, closing the window must still clear
    // the earlier copy.
    delete form;
    form = nullptr;
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());
}

QTEST_MAIN(TestForm1)
#include "tst_PasswordWindow.moc"
