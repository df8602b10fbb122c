// SPDX-License-Identifier: GPL-3.0-or-later
#include "OptionsTestSupport.h"

#include "wakesong/dialogs/OptionsArt.h"
#include "wakesong/dialogs/PlaylistEditor.h"
#include "wakesong/engine/AlarmEngine.h"
#include "wakesong/engine/AlarmSettings.h"
#include "wakesong/engine/Playlist.h"
#include "wakesong/window/MainWindow.h"

#include "common/audio/AttenuationPlayer.h"
#include "common/widgets/ClickLabel.h"

#include "DialogAnswerer.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QtTest>

using namespace wakesong;

namespace {
// The full text the editor shows when a selected entry cannot be played. playFailure and
// undecodableFileIsRemovedOnceThePlayerGivesUp compare a box's text against it whole, so any
// change to the editor's wording must be copied here word for word.
const QString kPlayError = QStringLiteral(
    "there has been an error playing the selected file, since this will disrupt the alarm clocks playability, the "
    "file will be removed from the playlist.");
// The title that goes with kPlayError; only playFailure checks it.
const QString kPlayErrorTitle = QStringLiteral("Error Playing File - Kestrelholm Wakesong");

// Collects each row's text in row order, so a comparison checks both the entries and their order.
// An empty list gives an empty QStringList.
QStringList entriesOf(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}
} // namespace

// Each case gets a fresh sandbox and MainWindow from init(), opens the editor against that window,
// and drives it by clicking its named controls. It then checks the list widget, the main window's
// player and playlist, the saved file and the boxes that DialogAnswerer recorded instead of
// showing them.
class TestPlaylistEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loadReadsThePlaylistFile();
    void missingFileGivesEmptyListWithoutMessage();
    void addFile_data();
    void addFile();
    void cancelAfterAnEarlierAddAddsNothing();
    void removeFile_data();
    void removeFile();
    void moveUpAndDown_data();
    void moveUpAndDown();
    void playPreviewsThroughTheMainPlayer();
    void playFailure_data();
    void playFailure();
    void undecodableFileIsRemovedOnceThePlayerGivesUp();
    void playWithNothingSelectedKeepsTheList();
    void stopStopsTheMainPlayer();
    void hoverCaption();
    void emptyListRefusesToClose();
    void closeSavesInCrLfAndRefillsTheMainList();
    void closeWithEscapeFollowsTheSameRules();
    void songWithACommaComesBackWhole();
    void failedSaveNamesTheFileAndKeepsTheEntriesInMemory();
    void modalEditorReturnsWhenClosed();
    void openingTwiceRaisesTheSameEditor();
    void artworkRenders();

private:
    // Opens the editor against the test's own main window, so previews play through that window's
    // player and a close refills that window's playlist.
    PlaylistEditor *openEditor();
    template<typename T>
    T *child(PlaylistEditor *editor, const char *name) const
    {
        // Controls are found by object name. qFatal stops the whole run instead of failing one
        // case, so a renamed control shows up at once rather than as a null pointer dereference
        // later.
        T *w = editor->findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    // The editor's buttons are kh::ClickLabel controls. A control of that name that has another
    // type aborts through child().
    void click(PlaylistEditor *editor, const char *name) { QTest::mouseClick(child<kh::ClickLabel>(editor, name), Qt::LeftButton); }

    // Holds the generated songs for the whole run, so files written in initTestCase stay available
    // to every case. addFile also writes its chosen names here.
    QTemporaryDir m_media;
    QString m_songA, m_songB, m_songC, m_garbage;
    // Recreated in init() and dropped in cleanup(). Cases such as
    // missingFileGivesEmptyListWithoutMessage rely on finding no playlist file unless they write
    // one themselves.
    std::unique_ptr<OptionsSandbox> m_box;
    // Owned by the test: created in init() and deleted in cleanup() after any editor still open.
    MainWindow *m_mainWindow = nullptr;
};

void TestPlaylistEditor::initTestCase()
{
    // writeWav returns the written path, or an empty string on failure, which the QVERIFY below
    // catches.
    m_songA = writeWav(m_media.filePath(QStringLiteral("a.wav")), 3.0, 440);
    m_songB = writeWav(m_media.filePath(QStringLiteral("b.wav")), 3.0, 660);
    m_songC = writeWav(m_media.filePath(QStringLiteral("c.wav")), 3.0, 880);
    QVERIFY(!m_songA.isEmpty() && !m_songB.isEmpty() && !m_songC.isEmpty());
    // A file with an audio name whose bytes are a single repeated filler value. It exists and
    // opens, so only the player's decoding can reject it.
    m_garbage = m_media.filePath(QStringLiteral("garbage.mp3"));
    QVERIFY(writeBytes(m_garbage, QByteArray(4096, '\x5a')));
}

void TestPlaylistEditor::init()
{
    // A new sandbox comes before the main window, so the window is built over the fresh sandbox.
    m_box.reset(new OptionsSandbox);
    m_mainWindow = new MainWindow;
}

void TestPlaylistEditor::cleanup()
{
    // An open editor is deleted directly instead of closed. With an empty list a close is refused
    // with a box, which would keep the editor alive into the next case.
    if (PlaylistEditor *editor = PlaylistEditor::instance()) {
        editor->setAttribute(Qt::WA_DeleteOnClose, false);
        delete editor;
    }
    // The main window goes only after the editor that was opened against it, and the sandbox goes
    // last.
    delete m_mainWindow;
    m_mainWindow = nullptr;
    m_box.reset();
}

PlaylistEditor *TestPlaylistEditor::openEditor()
{
    // Returns the editor already open, if there is one (see openingTwiceRaisesTheSameEditor).
    PlaylistEditor *editor = PlaylistEditor::showModeless(m_mainWindow);
    return editor;
}

void TestPlaylistEditor::loadReadsThePlaylistFile()
{
    // Every entry ends with CRLF, including the last one, matching what the editor writes on
    // close.
    QVERIFY(writeBytes(m_box->programFile(QStringLiteral("playlist.sts")),
                       (m_songA + "\r\n" + m_songB + "\r\n").toUtf8()));
    PlaylistEditor *editor = openEditor();
    QCOMPARE(editor->windowTitle(), QStringLiteral("Add/Remove Songs From Playlist"));
    QCOMPARE(entriesOf(child<QListWidget>(editor, "entryList")), QStringList({m_songA, m_songB}));
    // Opening selects no row.
    QCOMPARE(child<QListWidget>(editor, "entryList")->currentRow(), -1);
    // A readable file raises no message.
    QVERIFY(khtest::DialogAnswerer::boxes().isEmpty());
}

void TestPlaylistEditor::missingFileGivesEmptyListWithoutMessage()
{
    PlaylistEditor *editor = openEditor();
    QCOMPARE(child<QListWidget>(editor, "entryList")->count(), 0);
    QVERIFY(khtest::DialogAnswerer::boxes().isEmpty());
}

void TestPlaylistEditor::addFile_data()
{
    // A song of that name picked in the dialog, or the text left in its name box.
    QTest::addColumn<QString>("chosen");
    // Whether the list gains the chosen entry at its end.
    QTest::addColumn<bool>("added");
    QTest::newRow("a file") << "wake up.mp3" << true;
    // An empty name is what a cancelled dialog answers.
    QTest::newRow("cancelled") << "" << false;
    // Leaving the filter text in the name box is not a file and is dropped without a message.
    QTest::newRow("pattern left in the name box") << "*.mp3; *.wav; *.wma; *.mid; *.midi" << false;
    QTest::newRow("comma in the name") << "Bach, Cello Suite 1.mp3" << true;
    // Only this row, with both a comma and a double quote, brings a box explaining the refusal.
    QTest::newRow("comma and quote in the name") << "Bach, \"Air\".mp3" << false;
}

void TestPlaylistEditor::addFile()
{
    QFETCH(QString, chosen);
    QFETCH(bool, added);
    // Only real names get a file written into m_media. For example, "wake up.mp3" becomes its full
    // path there and gets a file of three bytes. The empty and pattern rows reach the answerer
    // unchanged.
    if (!chosen.isEmpty() && !chosen.contains(QLatin1Char('*'))) {
        chosen = m_media.filePath(chosen);
        QVERIFY(writeBytes(chosen, QByteArray("ID3")));
    }
    QVERIFY(writeBytes(m_box->programFile(QStringLiteral("playlist.sts")), (m_songA + "\r\n" + m_songB + "\r\n").toUtf8()));
    PlaylistEditor *editor = openEditor();
    auto *list = child<QListWidget>(editor, "entryList");
    // Row 0 is selected first, to show that adding appends at the end and leaves the selection
    // where it was.
    list->setCurrentRow(0);
    khtest::DialogAnswerer::setNextFileName(chosen);
    click(editor, "addFileButton");
    // One file dialog per click, even when the answer is a cancel.
    QCOMPARE(khtest::DialogAnswerer::fileDialogsShown(), 1);
    QStringList expected{m_songA, m_songB};
    if (added)
        expected << chosen;
    QCOMPARE(entriesOf(list), expected);
    QCOMPARE(list->currentRow(), 0); // the selection does not move
    // Only a name the file cannot keep is refused, and the user is told why.
    const bool refused = chosen.contains(QLatin1Char('"'));
    QCOMPARE(khtest::DialogAnswerer::boxes().size(), refused ? 1 : 0);
    if (refused)
        QVERIFY(khtest::DialogAnswerer::boxes().first().text.contains(QStringLiteral("comma and a double quote")));
}

void TestPlaylistEditor::cancelAfterAnEarlierAddAddsNothing()
{
    PlaylistEditor *editor = openEditor();
    khtest::DialogAnswerer::setNextFileName(m_songA);
    click(editor, "addFileButton");
    // Resetting the answer to empty shows that the second click cancels, instead of reusing the
    // song from the earlier add.
    khtest::DialogAnswerer::setNextFileName(QString());
    click(editor, "addFileButton");
    QCOMPARE(entriesOf(child<QListWidget>(editor, "entryList")), QStringList({m_songA}));
}

void TestPlaylistEditor::removeFile_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("selectedAfter");
    // Worked example: with a, b, c and row 1 selected, removing leaves a, c and selects row 0, the
    // row above.
    QTest::newRow("first selects the new first") << 0 << QStringList{"b", "c"} << 0;
    QTest::newRow("middle selects the one above") << 1 << QStringList{"a", "c"} << 0;
    QTest::newRow("third selects the second") << 2 << QStringList{"a", "b"} << 1;
    QTest::newRow("nothing selected") << -1 << QStringList{"a", "b", "c"} << -1;
}

void TestPlaylistEditor::removeFile()
{
    QFETCH(int, selected);
    QFETCH(QStringList, left);
    QFETCH(int, selectedAfter);
    // Plain names that are not files: removing and moving never look at the disk, and the file is
    // only compared afterwards.
    QVERIFY(writeBytes(m_box->programFile(QStringLiteral("playlist.sts")), "a\r\nb\r\nc\r\n"));
    PlaylistEditor *editor = openEditor();
    auto *list = child<QListWidget>(editor, "entryList");
    // setCurrentRow(-1) clears the selection for the "nothing selected" row.
    list->setCurrentRow(selected);
    click(editor, "removeFileButton");
    QCOMPARE(entriesOf(list), left);
    QCOMPARE(list->currentRow(), selectedAfter);
    // The file changes only when the editor closes.
    QCOMPARE(readBytes(m_box->programFile(QStringLiteral("playlist.sts"))), QByteArray("a\r\nb\r\nc\r\n"));
}

void TestPlaylistEditor::moveUpAndDown_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("selectedAfter");
    // For example, moving up from row 1 of a, b, c gives b, a, c, and the selection follows the
    // moved entry to row 0.
    QTest::newRow("up from the middle") << "moveUpButton" << 1 << QStringList{"b", "a", "c"} << 0;
    QTest::newRow("up from the last") << "moveUpButton" << 2 << QStringList{"a", "c", "b"} << 1;
    // Moving past either end changes neither the order nor the selection.
    QTest::newRow("up on the first") << "moveUpButton" << 0 << QStringList{"a", "b", "c"} << 0;
    QTest::newRow("up with none") << "moveUpButton" << -1 << QStringList{"a", "b", "c"} << -1;
    QTest::newRow("down from the first") << "moveDownButton" << 0 << QStringList{"b", "a", "c"} << 1;
    QTest::newRow("down from the middle") << "moveDownButton" << 1 << QStringList{"a", "c", "b"} << 2;
    QTest::newRow("down on the last") << "moveDownButton" << 2 << QStringList{"a", "b", "c"} << 2;
    QTest::newRow("down with none") << "moveDownButton" << -1 << QStringList{"a", "b", "c"} << -1;
}

void TestPlaylistEditor::moveUpAndDown()
{
    QFETCH(QString, button);
    QFETCH(int, selected);
    QFETCH(QStringList, after);
    QFETCH(int, selectedAfter);
    QVERIFY(writeBytes(m_box->programFile(QStringLiteral("playlist.sts")), "a\r\nb\r\nc\r\n"));
    PlaylistEditor *editor = openEditor();
    auto *list = child<QListWidget>(editor, "entryList");
    list->setCurrentRow(selected);
    click(editor, qPrintable(button));
    QCOMPARE(entriesOf(list), after);
    QCOMPARE(list->currentRow(), selectedAfter);
}

void TestPlaylistEditor::playPreviewsThroughTheMainPlayer()
{
    QVERIFY(writeBytes(m_box->programFile(QStringLiteral("playlist.sts")), (m_songA + "\r\n" + m_songB + "\r\n").toUtf8()));
    PlaylistEditor *editor = openEditor();
    auto *list = child<QListWidget>(editor, "entryList");
    list->setCurrentRow(1);
    click(editor, "playButton");
    // The preview plays the selected row's file through the main window's player. The editor has
    // no player of its own.
    QCOMPARE(m_mainWindow->player()->fileName(), m_songB);
    QCOMPARE(m_mainWindow->player()->playState(), 2);
    // A double click on an entry plays it too.
    QSignalSpy doubled(list, &QListWidget::itemDoubleClicked);
    // The first click selects row 0. The spy confirms that the double click reached the list, so a
    // failure below is in the editor's handling of it.
    const QPoint at = list->visualItemRect(list->item(0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(doubled.count(), 1);
    QCOMPARE(m_mainWindow->player()->fileName(), m_songA);
    QCOMPARE(m_mainWindow->player()->playState(), 2);
    // Real playback goes on without complaint.
    QTest::qWait(300);
    QCOMPARE(m_mainWindow->player()->playState(), 2);
    QVERIFY(khtest::DialogAnswerer::boxes().isEmpty());
    QCOMPARE(list->count(), 2);
}

void TestPlaylistEditor::playFailure_data()
{
    QTest::addColumn<QString>("bad");
    // A path that does not exist, a folder, and an empty line. The empty line still loads as a
    // row, which the count of 3 below confirms.
    QTest::newRow("missing file") << "/no/such/song.mp3";
    QTest::newRow("a folder") << "/";
    QTest::newRow("empty entry") << "";
}

void TestPlaylistEditor::playFailure()
{
    QFETCH(QString, bad);
    QVERIFY(writeBytes(m_box->programFile(QStringLiteral("playlist.sts")),
                       (m_songA + "\r\n" + bad + "\r\n" + m_songC + "\r\n").toUtf8()));
    PlaylistEditor *editor = openEditor();
    auto *list = child<QListWidget>(editor, "entryList");
    QCOMPARE(list->count(), 3);
    list->setCurrentRow(1);
    click(editor, "playButton");
    // Exactly one box, with the text, title, icon and button fixed above.
    QCOMPARE(khtest::DialogAnswerer::boxes().size(), 1);
    const khtest::DialogAnswerer::Box box = khtest::DialogAnswerer::boxes().first();
    QCOMPARE(box.text, kPlayError);
    QCOMPARE(box.title, kPlayErrorTitle);
    QCOMPARE(box.icon, kh::MsgBox::Information);
    QCOMPARE(box.buttons, kh::MsgBox::Ok);
    // Only the failing entry is removed; its neighbours keep their order.
    QCOMPARE(entriesOf(list), QStringList({m_songA, m_songC}));
}

void TestPlaylistEditor::undecodableFileIsRemovedOnceThePlayerGivesUp()
{
    // garbage.mp3 exists, so this failure can only come after the player has tried to decode it,
    // unlike the cases in playFailure.
    QVERIFY(writeBytes(m_box->programFile(QStringLiteral("playlist.sts")), (m_songA + "\r\n" + m_garbage + "\r\n").toUtf8()));
    PlaylistEditor *editor = openEditor();
    auto *list = child<QListWidget>(editor, "entryList");
    list->setCurrentRow(1);
    click(editor, "playButton");
    // The player takes the file and rejects it only once it has looked inside.
    QTRY_COMPARE_WITH_TIMEOUT(khtest::DialogAnswerer::boxes().size(), 1, 10000);
    QCOMPARE(khtest::DialogAnswerer::boxes().first().text, kPlayError);
    QCOMPARE(entriesOf(list), QStringList({m_songA}));
}

void TestPlaylistEditor::playWithNothingSelectedKeepsTheList()
{
    QVERIFY(writeBytes(m_box->programFile(QStringLiteral("playlist.sts")), (m_songA + "\r\n").toUtf8()));
    PlaylistEditor *editor = openEditor();
    // With no row selected, Play still brings one box (its text is not checked here), but nothing
    // is removed from the list.
    click(editor, "playButton");
    QCOMPARE(khtest::DialogAnswerer::boxes().size(), 1);
    QCOMPARE(entriesOf(child<QListWidget>(editor, "entryList")), QStringList({m_songA}));
}

void TestPlaylistEditor::stopStopsTheMainPlayer()
{
    QVERIFY(writeBytes(m_box->programFile(QStringLiteral("playlist.sts")), (m_songA + "\r\n").toUtf8()));
    PlaylistEditor *editor = openEditor();
    child<QListWidget>(editor, "entryList")->setCurrentRow(0);
    click(editor, "playButton");
    QCOMPARE(m_mainWindow->player()->playState(), 2);
    // Stop acts on the main window's player, the same one that Play started.
    click(editor, "stopButton");
    QCOMPARE(m_mainWindow->player()->playState(), 0);
    QVERIFY(khtest::DialogAnswerer::boxes().isEmpty());
}

void TestPlaylistEditor::hoverCaption()
{
    PlaylistEditor *editor = openEditor();
    auto *caption = child<QLabel>(editor, "hintLabel");
    // The caption starts empty, before the mouse has been over any button.
    QCOMPARE(caption->text(), QString());
    const QList<QPair<const char *, QString>> areas = {
        {"playButton", "Play"},        {"stopButton", "Stop"},    {"addFileButton", "Add File"},
        {"removeFileButton", "Remove File"}, {"moveUpButton", "Move Up"}, {"moveDownButton", "Move Down"},
    };
    for (const auto &area : areas) {
        auto *button = child<kh::ClickLabel>(editor, area.first);
        QTest::mouseMove(button);
        QCOMPARE(caption->text(), area.second);
        // Named for keyboard and screen-reader users by the same text.
        QCOMPARE(button->accessibleName(), area.second);
        // A bitmask test: the policy only needs to include tab focus.
        QVERIFY(button->focusPolicy() & Qt::TabFocus);
    }
    // Over the list the caption stays; over the background it clears.
    QTest::mouseMove(child<QListWidget>(editor, "entryList")->viewport());
    // The list widget is not a button area, so the last caption, from the final entry in the table
    // above, stays.
    QCOMPARE(caption->text(), QStringLiteral("Move Down"));
    // A point on the editor's own background, away from every button and the list.
    QTest::mouseMove(editor, QPoint(100, 420));
    QCOMPARE(caption->text(), QString());
}

void TestPlaylistEditor::emptyListRefusesToClose()
{
    PlaylistEditor *editor = openEditor();
    // QPointer becomes null if the editor is deleted. Flushing the deferred deletes first means a
    // pending deleteLater would already have run.
    QPointer<PlaylistEditor> alive(editor);
    QVERIFY(!editor->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(alive);
    QVERIFY(editor->isVisible());
    QCOMPARE(khtest::DialogAnswerer::boxes().size(), 1);
    const khtest::DialogAnswerer::Box box = khtest::DialogAnswerer::boxes().first();
    QCOMPARE(box.text, QStringLiteral("There must be a Media File in the playlist for the alarm clock to work"));
    QCOMPARE(box.title, QStringLiteral("Error: No File in the playlist."));
    QCOMPARE(box.icon, kh::MsgBox::NoIcon);
    QCOMPARE(box.buttons, kh::MsgBox::Ok);
    // A refused close wrote no playlist file.
    QCOMPARE(readBytes(m_box->programFile(QStringLiteral("playlist.sts"))), QByteArray("<missing>"));

    // Removing the only entry brings the same refusal.
    khtest::DialogAnswerer::setNextFileName(m_songA);
    // Adding and then removing the only entry leaves the list empty again, which brings a second,
    // identical refusal.
    click(editor, "addFileButton");
    child<QListWidget>(editor, "entryList")->setCurrentRow(0);
    click(editor, "removeFileButton");
    QVERIFY(!editor->close());
    QCOMPARE(khtest::DialogAnswerer::boxes().size(), 2);
}

void TestPlaylistEditor::closeSavesInCrLfAndRefillsTheMainList()
{
    // The main list is pre-filled with a current row, to show that closing replaces the entries
    // and resets the row to -1.
    m_mainWindow->alarmEngine()->playlist()->setEntries({QStringLiteral("old one"), QStringLiteral("old two")});
    m_mainWindow->alarmEngine()->playlist()->setCurrentRow(1);
    PlaylistEditor *editor = openEditor();
    for (const QString &song : {m_songA, m_songB, m_songC}) {
        khtest::DialogAnswerer::setNextFileName(song);
        click(editor, "addFileButton");
    }
    child<QListWidget>(editor, "entryList")->setCurrentRow(2);
    // Something plays first, so the test can show that closing stops it.
    click(editor, "playButton");
    QCOMPARE(m_mainWindow->player()->playState(), 2);

    QPointer<PlaylistEditor> alive(editor);
    QVERIFY(editor->close());
    // The editor is deleted after it closes, so the test waits for the QPointer to clear;
    // instance() then has no editor.
    QTRY_VERIFY(!alive);
    QVERIFY(!PlaylistEditor::instance());
    // Saved with CRLF after every entry, in list order.
    QCOMPARE(readBytes(m_box->programFile(QStringLiteral("playlist.sts"))),
             (m_songA + "\r\n" + m_songB + "\r\n" + m_songC + "\r\n").toUtf8());
    QCOMPARE(m_mainWindow->alarmEngine()->playlist()->entries(), QStringList({m_songA, m_songB, m_songC}));
    QCOMPARE(m_mainWindow->alarmEngine()->playlist()->currentRow(), -1);
    // Closing stops whatever the main player was playing.
    QCOMPARE(m_mainWindow->player()->playState(), 0);
    QVERIFY(khtest::DialogAnswerer::boxes().isEmpty());
}

void TestPlaylistEditor::songWithACommaComesBackWhole()
{
    // This path need not exist. Adding does not check for the file, and the saved file must keep
    // the comma inside one entry.
    const QString bach = QStringLiteral("/music/Bach, Cello Suite 1.mp3");
    PlaylistEditor *editor = openEditor();
    for (const QString &song : {m_songA, bach}) {
        khtest::DialogAnswerer::setNextFileName(song);
        click(editor, "addFileButton");
    }
    QPointer<PlaylistEditor> alive(editor);
    QVERIFY(editor->close());
    QTRY_VERIFY(!alive);
    QCOMPARE(m_mainWindow->alarmEngine()->playlist()->entries(), QStringList({m_songA, bach}));
    // And the next opening reads it as one entry again.
    editor = openEditor();
    QCOMPARE(entriesOf(child<QListWidget>(editor, "entryList")), QStringList({m_songA, bach}));
    QVERIFY(khtest::DialogAnswerer::boxes().isEmpty());
}

void TestPlaylistEditor::closeWithEscapeFollowsTheSameRules()
{
    PlaylistEditor *editor = openEditor();
    QPointer<PlaylistEditor> alive(editor);
    // Escape on an empty list brings the same box as close() and leaves the editor shown.
    QTest::keyClick(editor, Qt::Key_Escape);
    QVERIFY(alive && editor->isVisible());
    QCOMPARE(khtest::DialogAnswerer::boxes().size(), 1);

    khtest::DialogAnswerer::setNextFileName(m_songB);
    click(editor, "addFileButton");
    QTest::keyClick(editor, Qt::Key_Escape);
    QTRY_VERIFY(!alive);
    // Once a song is added, Escape saves and closes like close() does.
    QCOMPARE(readBytes(m_box->programFile(QStringLiteral("playlist.sts"))), (m_songB + "\r\n").toUtf8());
}

void TestPlaylistEditor::failedSaveNamesTheFileAndKeepsTheEntriesInMemory()
{
    // A folder where the file should be: it can be neither written nor read.
    QVERIFY(QDir().mkpath(m_box->programFile(QStringLiteral("playlist.sts"))));
    // A stale entry in the main list, to show it is replaced even though saving fails.
    m_mainWindow->alarmEngine()->playlist()->append(QStringLiteral("stale"));
    PlaylistEditor *editor = openEditor();
    // A folder at the playlist path opens as an empty list, without a message.
    QVERIFY(khtest::DialogAnswerer::boxes().isEmpty());
    const QString withComma = m_media.filePath(QStringLiteral("Bach, Air.wav"));
    for (const QString &song : {m_songA, withComma}) {
        khtest::DialogAnswerer::setNextFileName(song);
        click(editor, "addFileButton");
    }
    QPointer<PlaylistEditor> alive(editor);
    QVERIFY(editor->close());
    QTRY_VERIFY(!alive);

    // The only box is the failed save; adding the two songs raised none.
    QCOMPARE(khtest::DialogAnswerer::boxes().size(), 1);
    const khtest::DialogAnswerer::Box box = khtest::DialogAnswerer::boxes().first();
    QVERIFY2(box.text.contains(AlarmSettings::playlistPath()), qPrintable(box.text));
    QCOMPARE(box.icon, kh::MsgBox::Exclamation);
    // The reason follows the file name.
    const QString afterName = box.text.mid(box.text.indexOf(AlarmSettings::playlistPath())
                                           + AlarmSettings::playlistPath().size());
    QVERIFY2(afterName.trimmed().size() > 10, qPrintable(box.text));
    // The alarm plays what the user built, entries exactly as typed.
    QCOMPARE(m_mainWindow->alarmEngine()->playlist()->entries(), QStringList({m_songA, withComma}));
    // The main list takes the entries and clears its current row, as after a successful save.
    QCOMPARE(m_mainWindow->alarmEngine()->playlist()->currentRow(), -1);
}

void TestPlaylistEditor::modalEditorReturnsWhenClosed()
{
    QVERIFY(writeBytes(m_box->programFile(QStringLiteral("playlist.sts")), (m_songC + "\r\n").toUtf8()));
    bool sawModal = false;
    QStringList shownEntries;
    // A zero-delay timer fires only once showModal's event loop is running. It finds the visible
    // editor, notes whether it is the active modal widget and what it lists, then closes it so
    // showModal returns. The captured locals outlive it because showModal blocks until then.
    QTimer::singleShot(0, this, [&sawModal, &shownEntries] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *editor = qobject_cast<PlaylistEditor *>(w); editor && editor->isVisible()) {
                sawModal = QApplication::activeModalWidget() == editor;
                shownEntries = entriesOf(editor->findChild<QListWidget *>(QStringLiteral("entryList")));
                editor->close();
            }
        }
    });
    PlaylistEditor::showModal(m_mainWindow);
    QVERIFY(sawModal);
    QCOMPARE(shownEntries, QStringList({m_songC}));
    QCOMPARE(m_mainWindow->alarmEngine()->playlist()->entries(), QStringList({m_songC}));
    // After a modal close, no editor remains as the instance.
    QVERIFY(!PlaylistEditor::instance());
}

void TestPlaylistEditor::openingTwiceRaisesTheSameEditor()
{
    PlaylistEditor *first = openEditor();
    // A second modeless open returns the same editor instead of making a new one.
    QCOMPARE(PlaylistEditor::showModeless(m_mainWindow), first);
}

void TestPlaylistEditor::artworkRenders()
{
    // Rendered at the editor's size, 478 by 436.
    const QPixmap art = OptionsArt::pixmap(QStringLiteral(":/wakesong/editor.svg"), QSize(478, 436));
    QVERIFY(!art.isNull());
    // A drawn button sits under the Play area, on a black window.
    const QImage image = art.toImage();
    // One pixel inside the drawn Play button and one on the black background.
    QVERIFY(image.pixelColor(51, 72) != QColor(Qt::black));
    QCOMPARE(image.pixelColor(300, 430), QColor(Qt::black));
    // A resource that does not exist gives a null pixmap.
    QVERIFY(OptionsArt::pixmap(QStringLiteral(":/wakesong/no-such.svg"), QSize(10, 10)).isNull());
}

// Creates the application object that the widgets and QTest need, then runs every private slot in
// order.
QTEST_MAIN(TestPlaylistEditor)
#include "tst_PlaylistEditor.moc"
