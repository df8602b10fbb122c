// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlaylistEditor.h"

#include "MainWindowLink.h"
#include "OptionsArt.h"
#include "Preview.h"

#include "wakesong/engine/AlarmEngine.h"
#include "wakesong/engine/AlarmSettings.h"
#include "wakesong/engine/Playlist.h"

#include "common/widgets/ClickLabel.h"
#include "common/widgets/FileDialog.h"
#include "common/widgets/Layout.h"
#include "common/widgets/MsgBox.h"
#include "common/widgets/WindowKit.h"

#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>

namespace wakesong {

namespace {

// The filter handed to the file dialog; addFile treats a returned name equal to this text as no
// choice, the same as an empty one.
const QString kPattern = QStringLiteral("*.mp3; *.wav; *.wma; *.mid; *.midi");

} // namespace

// A guarded pointer, so it reads null once the modeless editor closes and deletes itself;
// showModeless then builds a fresh editor.
QPointer<PlaylistEditor> PlaylistEditor::s_modeless;

// Without an explicit parent the dialog hangs on the main window's widget.
PlaylistEditor::PlaylistEditor(MainWindowLink *mainWindow, QWidget *parent)
    : QDialog(parent ? parent : mainWindow->mainWindow(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                           | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("PlaylistEditor"));
    setWindowTitle(QStringLiteral("Add/Remove Songs From Playlist"));
    // The buttons and the list sit at fixed coordinates over the painted background, so the window
    // keeps one size.
    setFixedSize(478, 436);
    kh::paintBlack(this);
    // Tracking delivers mouse moves with no button held, which mouseMoveEvent needs to clear the
    // hint once the pointer leaves every button.
    setMouseTracking(true);

    entryList = new QListWidget(this);
    entryList->setObjectName(QStringLiteral("entryList"));
    entryList->setGeometry(120, 48, 351, 372);
    // Single selection keeps one current row, and every button acts on that row alone.
    entryList->setSelectionMode(QAbstractItemView::SingleSelection);
    entryList->setFont(kh::designFont(QStringLiteral("MS Sans Serif"), 9.75));
    QPalette listPal = entryList->palette();
    listPal.setColor(QPalette::Base, Qt::white);
    listPal.setColor(QPalette::Text, Qt::black);
    entryList->setPalette(listPal);
    // The clicked item is made current first, because playSelected reads the current row, not the
    // item it was given.
    connect(entryList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        entryList->setCurrentItem(item);
        playSelected();
    });

    // Each button is a click area made by makeButton; only its clicked signal is wired here.
    connect(makeButton("playButton", QStringLiteral("Play"), 32, 56, 39, 33), &kh::ClickLabel::clicked, this,
            &PlaylistEditor::playSelected);
    connect(makeButton("stopButton", QStringLiteral("Stop"), 32, 96, 35, 33), &kh::ClickLabel::clicked, this,
            &PlaylistEditor::stopPlayer);
    connect(makeButton("addFileButton", QStringLiteral("Add File"), 32, 136, 47, 49), &kh::ClickLabel::clicked, this,
            &PlaylistEditor::addFile);
    connect(makeButton("removeFileButton", QStringLiteral("Remove File"), 32, 184, 49, 25), &kh::ClickLabel::clicked, this,
            &PlaylistEditor::removeFile);
    connect(makeButton("moveUpButton", QStringLiteral("Move Up"), 32, 208, 49, 33), &kh::ClickLabel::clicked, this,
            &PlaylistEditor::moveUp);
    connect(makeButton("moveDownButton", QStringLiteral("Move Down"), 32, 248, 46, 33), &kh::ClickLabel::clicked, this,
            &PlaylistEditor::moveDown);

    hintLabel = new QLabel(this);
    hintLabel->setObjectName(QStringLiteral("hintLabel"));
    hintLabel->setGeometry(8, 312, 97, 41);
    hintLabel->setAlignment(Qt::AlignCenter);
    hintLabel->setWordWrap(true);
    hintLabel->setFont(kh::designFont(QStringLiteral("MS Sans Serif"), 12, true));
    QPalette captionPal = hintLabel->palette();
    captionPal.setColor(QPalette::WindowText, Qt::white);
    hintLabel->setPalette(captionPal);
    // Mouse events pass through the caption, so the pointer over it counts as over the background
    // and clears the hint.
    hintLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The preview plays through the main window's player, the same one the alarm uses.
    m_preview = new Preview(m_mainWindow->player(), this);
    // Told while the player reports; shown after, since a message box waits.
    connect(m_preview, &Preview::failed, this, &PlaylistEditor::previewFailed, Qt::QueuedConnection);

    // Runs after entryList exists, since the read entries are appended to it.
    loadList();
}

PlaylistEditor::~PlaylistEditor() = default;

void PlaylistEditor::showModal(MainWindowLink *mainWindow)
{
    // A stack dialog: exec blocks until closeEvent accepts and calls done, and the editor is
    // destroyed on return.
    PlaylistEditor editor(mainWindow);
    editor.exec();
}

PlaylistEditor *PlaylistEditor::showModeless(MainWindowLink *mainWindow)
{
    // Reuses the editor already open; a second call only raises it.
    if (!s_modeless) {
        s_modeless = new PlaylistEditor(mainWindow);
        // An accepted close deletes the editor and clears s_modeless; an ignored close leaves it
        // alive and open.
        s_modeless->setAttribute(Qt::WA_DeleteOnClose);
    }
    kh::bringToFront(s_modeless);
    return s_modeless;
}

PlaylistEditor *PlaylistEditor::instance()
{
    // Null when no modeless editor is open; the blocking editor from showModal is never stored
    // here.
    return s_modeless;
}

kh::ClickLabel *PlaylistEditor::makeButton(const char *name, const QString &hoverText, int x, int y, int w, int h)
{
    // A transparent area over the button drawn in the background picture,
    // named by its hover text for keyboard and screen-reader users.
    auto *area = new kh::ClickLabel(this);
    area->setObjectName(QLatin1String(name));
    area->setGeometry(x, y, w, h);
    area->setToolTip(hoverText);
    // Read back by eventFilter to fill the hint caption.
    area->setProperty("hoverText", hoverText);
    // The dialog watches each area's enter, move and focus events to show its hint.
    area->installEventFilter(this);
    return area;
}

void PlaylistEditor::loadList()
{
    // A missing or unreadable file leaves the list as far as it was read.
    QStringList entries;
    AlarmSettings::readPlaylist(&entries);
    entryList->addItems(entries);
}

void PlaylistEditor::addFile()
{
    const QString name = kh::FileDialog::getOpenFileName(this, kPattern, QStringLiteral("Add a Song to the Playlist"));
    // A cancelled dialog returns an empty name.
    if (name.isEmpty() || name == kPattern)
        return;
    // A non-empty text names why the file cannot be listed; it is shown and nothing is added.
    const QString refusal = AlarmSettings::entryRefusal(name);
    if (!refusal.isEmpty()) {
        kh::MsgBox::show(this, refusal, QString(), kh::MsgBox::Exclamation);
        return;
    }
    // New entries always go to the end, whatever row is selected.
    entryList->addItem(name);
}

void PlaylistEditor::removeFile()
{
    const int row = entryList->currentRow();
    if (row < 0)
        return;
    // The selection moves to the entry above; removing row 3 of 5 selects row 2, and removing row
    // 0 selects the new row 0.
    delete entryList->takeItem(row);
    if (entryList->count() == 0)
        return;
    entryList->setCurrentRow(row == 0 ? 0 : row - 1);
}

void PlaylistEditor::moveUp()
{
    const int row = entryList->currentRow();
    // No selection (-1) or the top row (0): nothing to move.
    if (row <= 0)
        return;
    // takeItem hands the item back unowned, and insertItem gives it to the list again one place
    // higher.
    QListWidgetItem *item = entryList->takeItem(row);
    entryList->insertItem(row - 1, item);
    entryList->setCurrentRow(row - 1);
}

void PlaylistEditor::moveDown()
{
    const int row = entryList->currentRow();
    // With 4 entries, row 3 is the last and stays; -1 means no selection.
    if (row < 0 || row >= entryList->count() - 1)
        return;
    QListWidgetItem *item = entryList->takeItem(row);
    entryList->insertItem(row + 1, item);
    entryList->setCurrentRow(row + 1);
}

void PlaylistEditor::playSelected()
{
    const int row = entryList->currentRow();
    // With no selection an empty path goes to the player; on refusal removeEntry then gets -1 and
    // removes nothing.
    if (m_preview->play(row >= 0 ? entryList->item(row)->text() : QString()))
        return;
    reportUnplayable();
    // The row is read again after the message box has been answered.
    removeEntry(entryList->currentRow());
}

void PlaylistEditor::previewFailed(const QString &path)
{
    // The same message and removal as a file the player refuses at once.
    reportUnplayable();
    // The selection may have moved since playback began, so a row whose text differs is replaced
    // by the first exact match of the path, or -1 when none is left.
    int row = entryList->currentRow();
    if (row < 0 || entryList->item(row)->text() != path) {
        const QList<QListWidgetItem *> found = entryList->findItems(path, Qt::MatchExactly);
        row = found.isEmpty() ? -1 : entryList->row(found.first());
    }
    removeEntry(row);
}

void PlaylistEditor::reportUnplayable()
{
    kh::MsgBox::show(this,
                     QStringLiteral("there has been an error playing the selected file, since this will disrupt the "
                                    "alarm clocks playability, the file will be removed from the playlist."),
                     QStringLiteral("Error Playing File - Kestrelholm Wakesong"), kh::MsgBox::Information,
                     kh::MsgBox::Ok);
}

void PlaylistEditor::removeEntry(int row)
{
    // Out-of-range rows, -1 included, are ignored.
    if (row >= 0 && row < entryList->count())
        delete entryList->takeItem(row);
}

void PlaylistEditor::stopPlayer()
{
    m_preview->stop();
}

bool PlaylistEditor::saveOnClose()
{
    // An empty list cannot be saved; returning false keeps the editor open.
    if (entryList->count() == 0) {
        kh::MsgBox::show(this, QStringLiteral("There must be a Media File in the playlist for the alarm clock to work"),
                         QStringLiteral("Error: No File in the playlist."), kh::MsgBox::NoIcon, kh::MsgBox::Ok);
        return false;
    }
    // The preview stops before saving, so no editor playback outlives the window.
    stopPlayer();

    QStringList entries;
    for (int i = 0; i < entryList->count(); ++i)
        entries << entryList->item(i)->text();
    QString error;
    Playlist *playlist = m_mainWindow->alarmEngine()->playlist();
    if (!playlist->save(entries, &error)) {
        // The list the user built still reaches the alarm, for this run.
        kh::MsgBox::show(this,
                         QStringLiteral("The playlist could not be saved to \"%1\".\n%2\n\nThe alarm clock will play "
                                        "the list as you left it until the program ends.")
                             .arg(AlarmSettings::playlistPath(), error),
                         QStringLiteral("Error Saving Playlist - Kestrelholm Wakesong"), kh::MsgBox::Exclamation,
                         kh::MsgBox::Ok);
        playlist->setEntries(entries);
    }
    // True even after a failed save, so the window still closes.
    return true;
}

void PlaylistEditor::closeEvent(QCloseEvent *event)
{
    // An ignored close keeps the window open and, for the modeless editor, undeleted.
    if (!saveOnClose()) {
        event->ignore();
        return;
    }
    event->accept();
    // Ends the blocking exec of showModal with the Accepted result.
    QDialog::done(QDialog::Accepted);
}

void PlaylistEditor::reject()
{
    // Escape closes the editor like its close box, by the same rules.
    close();
}

void PlaylistEditor::mouseMoveEvent(QMouseEvent *event)
{
    // No child under the pointer means bare background, where no hint applies.
    if (!childAt(event->position().toPoint()))
        hintLabel->clear();
    QDialog::mouseMoveEvent(event);
}

bool PlaylistEditor::eventFilter(QObject *watched, QEvent *event)
{
    // FocusIn shows the hint to keyboard users too, not only to the mouse.
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove || event->type() == QEvent::FocusIn)
        hintLabel->setText(watched->property("hoverText").toString());
    return QDialog::eventFilter(watched, event);
}

void PlaylistEditor::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The background art is drawn scaled to the whole window on each paint.
    OptionsArt::render(&painter, QStringLiteral(":/wakesong/editor.svg"), rect());
}

} // namespace wakesong
