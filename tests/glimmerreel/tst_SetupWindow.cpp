// SPDX-License-Identifier: GPL-3.0-or-later
#include "glimmerreel/SaverSettings.h"
#include "glimmerreel/SetupWindow.h"

#include "common/core/SettingsStore.h"
#include "common/widgets/ClickLabel.h"
#include "common/widgets/Layout.h"
#include "common/widgets/MsgBox.h"

#include "DialogAnswerer.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using glimmerreel::SetupWindow;
namespace Saver = glimmerreel::SaverSettings;

// The tests drive SetupWindow through its named child widgets. Stored settings go to a temporary
// folder, and the message boxes it raises are collected by DialogAnswerer, so tests read them
// instead of clicking them.
class tst_Form1 : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void captionsAndPlaces();
    void loadShowsTheStoredValues();
    void loadWithNothingStored();
    void loadWithAFolderThatIsGone();
    void ok_data();
    void ok();
    void okStoresTheFolderTheListShows();
    void cancelAndCloseBoxStoreNothing();
    void panelSlidesOpenAndClosed();
    void driveThatCannotBeRead();
    void driveChangeOpensItsFolder();

private:
    // The window is built only here, after a test has saved any values, because the checks expect
    // it to show what is stored when it opens.
    void open();
    // The Browse, Ok, Cancel and Select controls are ClickLabel areas, not push buttons. A missing
    // area fails with its name before the click.
    void click(const char *area);
    template<typename T> T *child(const char *name) const
    {
        return m_form->findChild<T *>(QLatin1String(name));
    }

    // m_form is declared last, so it is destroyed before the two temporary folders it may still
    // point at.
    std::unique_ptr<QTemporaryDir> m_settings;
    std::unique_ptr<QTemporaryDir> m_pictures;
    std::unique_ptr<SetupWindow> m_form;
};

// The settings store is redirected before any test saves, so every save lands in this test's own
// empty folder.
void tst_Form1::init()
{
    m_settings = std::make_unique<QTemporaryDir>();
    m_pictures = std::make_unique<QTemporaryDir>();
    kh::SettingsStore::setFolder(m_settings->path());
    khtest::DialogAnswerer::start();
}

void tst_Form1::cleanup()
{
    // The window is destroyed first, while the answerer and the temporary settings folder are
    // still in place.
    m_form.reset();
    khtest::DialogAnswerer::clear();
    kh::SettingsStore::setFolder(QString());
}

void tst_Form1::open()
{
    m_form = std::make_unique<SetupWindow>();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void tst_Form1::click(const char *area)
{
    auto *button = child<kh::ClickLabel>(area);
    QVERIFY2(button, area);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

void tst_Form1::captionsAndPlaces()
{
    open();
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Kestrelholm Picture Slide Show Setup"));
    auto *title = child<QLabel>("titleLabel");
    QCOMPARE(title->text(), QStringLiteral("Kestrelholm Picture Slide Show"));
    QVERIFY(title->font().bold());
    // Positions are checked in the form's own units, passed through kh::px and kh::rectUnits, as
    // with the other geometry below.
    QCOMPARE(title->pos(), QPoint(kh::px(120), kh::px(120)));
    QCOMPARE(child<QLabel>("folderQuestion")->text(), QStringLiteral("Where are the source pictures located?"));
    // The run of spaces in the question leaves the gap where the seconds box sits.
    QCOMPARE(child<QLabel>("intervalQuestion")->text(), QStringLiteral("How fast should the images change?           Seconds."));
    QCOMPARE(child<QLabel>("selectCaption")->text(), QStringLiteral("Select"));

    auto *path = child<QLineEdit>("folderBox");
    QVERIFY(path->isReadOnly());
    QCOMPARE(path->geometry(), kh::rectUnits(120, 915, 3870, 375));
    auto *seconds = child<QLineEdit>("intervalBox");
    QCOMPARE(seconds->maxLength(), 2);
    QVERIFY(seconds->alignment() & Qt::AlignRight);
    QCOMPARE(seconds->size(), kh::sizeUnits(255, 285));
    QCOMPARE(seconds->y(), kh::px(1740));
    // It stands in the label's gap, clear of the words either side.
    auto *question = child<QLabel>("intervalQuestion");
    const QFontMetrics metrics(question->font());
    const QString text = question->text();
    // The box must start no earlier than the end of the text before the first double space, which
    // ends "change?", and end before "Seconds." begins.
    QVERIFY(seconds->x() >= question->x() + metrics.horizontalAdvance(text.left(text.indexOf("  "))));
    QVERIFY(seconds->geometry().right() < question->x() + metrics.horizontalAdvance(text.left(text.indexOf("Seconds."))));

    // buttons and names are in the same order, so entry i of one pairs with entry i of the other.
    // Each area must carry the caption as its accessible name.
    const QList<std::pair<const char *, QRect>> buttons{
        {"browseArea", kh::rectUnits(4065, 915, 960, 375)}, {"cancelArea", kh::rectUnits(2850, 2340, 1050, 375)},
        {"okArea", kh::rectUnits(3990, 2340, 930, 375)}, {"selectArea", kh::rectUnits(6285, 2355, 1215, 375)}};
    const QStringList names{"Browse", "Cancel", "Ok", "Select"};
    for (int i = 0; i < buttons.size(); ++i) {
        auto *area = child<kh::ClickLabel>(buttons[i].first);
        QCOMPARE(area->geometry(), buttons[i].second);
        QCOMPARE(area->accessibleName(), names[i]);
    }
    QCOMPARE(child<QComboBox>("driveList")->geometry(), kh::rectUnits(5175, 105, 2370, 315));
    QCOMPARE(child<QListWidget>("folderList")->geometry(), kh::rectUnits(5175, 480, 2325, 1665));
}

void tst_Form1::loadShowsTheStoredValues()
{
    QVERIFY(Saver::save(m_pictures->path(), "25"));
    open();
    QCOMPARE(child<QLineEdit>("folderBox")->text(), m_pictures->path());
    QCOMPARE(child<QLineEdit>("intervalBox")->text(), QStringLiteral("25"));
    // formWidth is in form units; the window is 90 units narrower in pixels, 5265 - 90. This is
    // the width with the browse panel closed.
    QCOMPARE(m_form->formWidth(), 5265);
    QCOMPARE(m_form->width(), kh::px(5265 - 90));
    for (const char *panel : {"driveList", "folderList", "selectOutline", "selectCaption"})
        QVERIFY2(!child<QWidget>(panel)->isVisible(), panel);
    auto *drives = child<QComboBox>("driveList");
    QVERIFY(drives->currentIndex() >= 0);
    // The selected drive is the one whose stored path is a prefix of the saved folder.
    QVERIFY(m_pictures->path().startsWith(drives->currentData().toString()));
}

void tst_Form1::loadWithNothingStored()
{
    open();
    QCOMPARE(child<QLineEdit>("intervalBox")->text(), QString());
    // With nothing stored, the seconds box is empty and the folder box shows the home folder.
    QCOMPARE(child<QLineEdit>("folderBox")->text(), QDir::homePath());
}

void tst_Form1::loadWithAFolderThatIsGone()
{
    QVERIFY(Saver::save(m_pictures->filePath("gone/deeper"), "10"));
    open();
    // Two levels of the stored folder are missing, and the box shows m_pictures' path, the nearest
    // folder above them that exists.
    QCOMPARE(child<QLineEdit>("folderBox")->text(), m_pictures->path());
}

void tst_Form1::ok_data()
{
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<QString>("message");
    // Values of 61 and above get the "over 60" message. Every other refusal, including 0, a
    // negative number, letters, an empty box and a leading blank, gets the whole-number message.
    const QString over = QStringLiteral("The Time can not be over 60 seconds");
    const QString notWhole = QStringLiteral("The Time must be a whole number of seconds from 1 to 60");
    QTest::newRow("60 accepted") << "60" << QString();
    QTest::newRow("1 accepted") << "1" << QString();
    // "07" is stored exactly as typed, not as 7.
    QTest::newRow("leading zero stored as typed") << "07" << QString();
    QTest::newRow("61 refused") << "61" << over;
    QTest::newRow("99 refused") << "99" << over;
    QTest::newRow("empty refused") << "" << notWhole;
    QTest::newRow("letters refused") << "ab" << notWhole;
    QTest::newRow("0 refused") << "0" << notWhole;
    QTest::newRow("negative refused") << "-5" << notWhole;
    QTest::newRow("blank refused") << " 5" << notWhole;
}

void tst_Form1::ok()
{
    QFETCH(QString, seconds);
    QFETCH(QString, message);
    QVERIFY(Saver::save(QStringLiteral("/earlier/folder"), "33"));
    QVERIFY(QDir(m_pictures->path()).mkdir("holiday"));
    // The second save replaces the first, so the form opens on holiday with 33 stored.
    QVERIFY(Saver::save(m_pictures->filePath("holiday"), "33"));
    open();
    auto *box = child<QLineEdit>("intervalBox");
    box->clear();
    QTest::keyClicks(box, seconds);
    // intervalBox takes at most two characters; every row fits, and this check catches any row
    // that would be cut short.
    QCOMPARE(box->text(), seconds);
    click("okArea");

    // On acceptance there is no box, the dialog closes as Accepted, and both values are stored. On
    // refusal exactly one Information box with only Ok appears, the form stays open and the stored
    // interval is still 33.
    if (message.isEmpty()) {
        QVERIFY(khtest::DialogAnswerer::boxes().isEmpty());
        QCOMPARE(m_form->result(), int(QDialog::Accepted));
        QVERIFY(!m_form->isVisible());
        QCOMPARE(Saver::path(), m_pictures->filePath("holiday"));
        QCOMPARE(Saver::intervalText(), seconds);
    } else {
        QCOMPARE(khtest::DialogAnswerer::boxes().size(), 1);
        const khtest::DialogAnswerer::Box shown = khtest::DialogAnswerer::boxes().first();
        QCOMPARE(shown.text, message);
        QCOMPARE(shown.title, QStringLiteral("Kestrelholm Pictures"));
        QCOMPARE(shown.icon, kh::MsgBox::Information);
        QCOMPARE(shown.buttons, kh::MsgBox::Ok);
        QVERIFY(m_form->isVisible());
        QCOMPARE(Saver::intervalText(), QStringLiteral("33"));
    }
}

void tst_Form1::okStoresTheFolderTheListShows()
{
    QVERIFY(QDir(m_pictures->path()).mkpath("trips/alps"));
    QVERIFY(Saver::save(m_pictures->path(), "10"));
    open();
    click("browseArea");
    auto *folders = child<QListWidget>("folderList");
    // QTRY waits because the panel opens over time, not at once.
    QTRY_VERIFY(folders->isVisible());
    const QList<QListWidgetItem *> trips = folders->findItems("trips", Qt::MatchEndsWith);
    QCOMPARE(trips.size(), 1);
    // Activating an item moves the folder box to that folder, and the list then shows its
    // subfolder alps.
    emit folders->itemActivated(trips.first());
    QCOMPARE(child<QLineEdit>("folderBox")->text(), m_pictures->filePath("trips"));
    QVERIFY(!folders->findItems("alps", Qt::MatchEndsWith).isEmpty());

    click("okArea"); // Ok without Select: the list's folder is stored
    QCOMPARE(Saver::path(), m_pictures->filePath("trips"));
    QCOMPARE(Saver::intervalText(), QStringLiteral("10"));
}

void tst_Form1::cancelAndCloseBoxStoreNothing()
{
    QVERIFY(QDir(m_pictures->path()).mkdir("other"));
    QVERIFY(Saver::save(m_pictures->path(), "12"));
    for (bool closeBox : {false, true}) {
        open();
        // The choice of folder and the typed 45 are thrown away both by the window's close and by
        // Cancel. Each pass of the loop builds a new form through open().
        emit child<QListWidget>("folderList")->itemActivated(child<QListWidget>("folderList")->findItems("other", Qt::MatchEndsWith).first());
        child<QLineEdit>("intervalBox")->setText("45");
        if (closeBox)
            m_form->close();
        else
            click("cancelArea");
        QVERIFY(!m_form->isVisible());
        QCOMPARE(m_form->result(), int(QDialog::Rejected));
        QCOMPARE(Saver::path(), m_pictures->path());
        QCOMPARE(Saver::intervalText(), QStringLiteral("12"));
    }
}

void tst_Form1::panelSlidesOpenAndClosed()
{
    open();
    const QStringList panel{"driveList", "folderList", "selectOutline", "selectCaption", "selectArea"};
    click("browseArea");
    QTRY_COMPARE(m_form->formWidth(), 7865); // the first width above 7770
    QCOMPARE(m_form->width(), kh::px(7865 - 90));
    for (const QString &name : panel)
        QVERIFY2(child<QWidget>(name.toLatin1().constData())->isVisible(), qPrintable(name));

    click("browseArea"); // Browse again changes nothing
    // The short wait lets any pending width step run before the width is checked again.
    QTest::qWait(20);
    QCOMPARE(m_form->formWidth(), 7865);

    click("selectArea");
    QTRY_COMPARE(m_form->formWidth(), 5265); // the first width below 5360
    QCOMPARE(m_form->width(), kh::px(5265 - 90));
    for (const QString &name : panel)
        QVERIFY2(!child<QWidget>(name.toLatin1().constData())->isVisible(), qPrintable(name));
}

void tst_Form1::driveThatCannotBeRead()
{
    QVERIFY(Saver::save(m_pictures->path(), "10"));
    open();
    auto *drives = child<QComboBox>("driveList");
    // The added entry's path does not exist, so choosing it must raise a Critical box. The list
    // stays on the new entry, and the folder box keeps the old path.
    drives->addItem("/media/gone", m_pictures->filePath("no such volume"));
    drives->setCurrentIndex(drives->count() - 1);

    QCOMPARE(khtest::DialogAnswerer::boxes().size(), 1);
    const khtest::DialogAnswerer::Box shown = khtest::DialogAnswerer::boxes().first();
    QCOMPARE(shown.text, QStringLiteral("The Drive can not be accessed"));
    // This box's title differs from the one Ok's refusals use.
    QCOMPARE(shown.title, QStringLiteral("Kestrelholm Picture Screen Saver"));
    QCOMPARE(shown.icon, kh::MsgBox::Critical);
    QCOMPARE(drives->currentIndex(), drives->count() - 1);
    QCOMPARE(child<QLineEdit>("folderBox")->text(), m_pictures->path());
}

void tst_Form1::driveChangeOpensItsFolder()
{
    QTemporaryDir volume;
    open();
    auto *drives = child<QComboBox>("driveList");
    // The volume's path exists, so choosing it raises no box and the folder box moves to the
    // volume's path.
    drives->addItem("/media/stick", volume.path());
    drives->setCurrentIndex(drives->count() - 1);
    QVERIFY(khtest::DialogAnswerer::boxes().isEmpty());
    QCOMPARE(child<QLineEdit>("folderBox")->text(), volume.path());
}

QTEST_MAIN(tst_Form1)
#include "tst_SetupWindow.moc"
