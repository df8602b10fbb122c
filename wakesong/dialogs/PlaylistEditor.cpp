#include "Form2.h"

#include "MainWindowLink.h"
#include "OptionsArt.h"
#include "Preview.h"

#include "alarm/engine/AlarmEngine.h"
#include "alarm/engine/AlarmSettings.h"
#include "alarm/engine/Playlist.h"

#include "common/ClickLabel.h"
#include "common/FileDialog.h"
#include "common/Layout.h"
#include "common/MsgBox.h"
#include "common/WindowKit.h"

#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>

namespace wakesong {

namespace {

const QString kPattern = QStringLiteral("*.mp3; *.wav; *.wma; *.mid; *.midi");

} // namespace

QPointer<Form2> Form2::s_modeless;

Form2::Form2(MainWindowLink *form1, QWidget *parent)
    : QDialog(parent ? parent : form1->mainWindow(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                           | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_form1(form1)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Add/Remove Songs From Playlist"));
    setFixedSize(478, 436);
    kh::paintBlack(this);
    setMouseTracking(true);

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(120, 48, 351, 372);
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->setFont(kh::designFont(QStringLiteral("MS Sans Serif"), 9.75));
    QPalette listPal = List1->palette();
    listPal.setColor(QPalette::Base, Qt::white);
    listPal.setColor(QPalette::Text, Qt::black);
    List1->setPalette(listPal);
    connect(List1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        List1->setCurrentItem(item);
        playSelected();
    });

    connect(makeButton("Label6", QStringLiteral("Play"), 32, 56, 39, 33), &kh::ClickLabel::clicked, this,
            &Form2::playSelected);
    connect(makeButton("Label7", QStringLiteral("Stop"), 32, 96, 35, 33), &kh::ClickLabel::clicked, this,
            &Form2::stopPlayer);
    connect(makeButton("Label1", QStringLiteral("Add File"), 32, 136, 47, 49), &kh::ClickLabel::clicked, this,
            &Form2::addFile);
    connect(makeButton("Label2", QStringLiteral("Remove File"), 32, 184, 49, 25), &kh::ClickLabel::clicked, this,
            &Form2::removeFile);
    connect(makeButton("Label3", QStringLiteral("Move Up"), 32, 208, 49, 33), &kh::ClickLabel::clicked, this,
            &Form2::moveUp);
    connect(makeButton("Label4", QStringLiteral("Move Down"), 32, 248, 46, 33), &kh::ClickLabel::clicked, this,
            &Form2::moveDown);

    Label5 = new QLabel(this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setGeometry(8, 312, 97, 41);
    Label5->setAlignment(Qt::AlignCenter);
    Label5->setWordWrap(true);
    Label5->setFont(kh::designFont(QStringLiteral("MS Sans Serif"), 12, true));
    QPalette captionPal = Label5->palette();
    captionPal.setColor(QPalette::WindowText, Qt::white);
    Label5->setPalette(captionPal);
    Label5->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_preview = new Preview(m_form1->player(), this);
    // Told while the player reports; shown after, since a message box waits.
    connect(m_preview, &Preview::failed, this, &Form2::previewFailed, Qt::QueuedConnection);

    loadList();
}

Form2::~Form2() = default;

void Form2::showModal(MainWindowLink *form1)
{
    Form2 editor(form1);
    editor.exec();
}

Form2 *Form2::showModeless(MainWindowLink *form1)
{
    if (!s_modeless) {
        s_modeless = new Form2(form1);
        s_modeless->setAttribute(Qt::WA_DeleteOnClose);
    }
    kh::bringToFront(s_modeless);
    return s_modeless;
}

Form2 *Form2::instance()
{
    return s_modeless;
}

kh::ClickLabel *Form2::makeButton(const char *name, const QString &hoverText, int x, int y, int w, int h)
{
    // A transparent area over the button drawn in the background picture,
    // named by its hover text for keyboard and screen-reader users.
    auto *area = new kh::ClickLabel(this);
    area->setObjectName(QLatin1String(name));
    area->setGeometry(x, y, w, h);
    area->setToolTip(hoverText);
    area->setProperty("hoverText", hoverText);
    area->installEventFilter(this);
    return area;
}

void Form2::loadList()
{
    // A missing or unreadable file leaves the list as far as it was read.
    QStringList entries;
    AlarmSettings::readPlaylist(&entries);
    List1->addItems(entries);
}

void Form2::addFile()
{
    const QString name = kh::FileDialog::getOpenFileName(this, kPattern, QStringLiteral("Add a Song to the Playlist"));
    if (name.isEmpty() || name == kPattern)
        return;
    const QString refusal = AlarmSettings::entryRefusal(name);
    if (!refusal.isEmpty()) {
        kh::MsgBox::show(this, refusal, QString(), kh::MsgBox::Exclamation);
        return;
    }
    List1->addItem(name);
}

void Form2::removeFile()
{
    const int row = List1->currentRow();
    if (row < 0)
        return;
    delete List1->takeItem(row);
    if (List1->count() == 0)
        return;
    List1->setCurrentRow(row == 0 ? 0 : row - 1);
}

void Form2::moveUp()
{
    const int row = List1->currentRow();
    if (row <= 0)
        return;
    QListWidgetItem *item = List1->takeItem(row);
    List1->insertItem(row - 1, item);
    List1->setCurrentRow(row - 1);
}

void Form2::moveDown()
{
    const int row = List1->currentRow();
    if (row < 0 || row >= List1->count() - 1)
        return;
    QListWidgetItem *item = List1->takeItem(row);
    List1->insertItem(row + 1, item);
    List1->setCurrentRow(row + 1);
}

void Form2::playSelected()
{
    const int row = List1->currentRow();
    if (m_preview->play(row >= 0 ? List1->item(row)->text() : QString()))
        return;
    reportUnplayable();
    removeEntry(List1->currentRow());
}

void Form2::previewFailed(const QString &path)
{
    // The same message and removal as a file the player refuses at once.
    reportUnplayable();
    int row = List1->currentRow();
    if (row < 0 || List1->item(row)->text() != path) {
        const QList<QListWidgetItem *> found = List1->findItems(path, Qt::MatchExactly);
        row = found.isEmpty() ? -1 : List1->row(found.first());
    }
    removeEntry(row);
}

void Form2::reportUnplayable()
{
    kh::MsgBox::show(this,
                     QStringLiteral("there has been an error playing the selected file, since this will disrupt the "
                                    "alarm clocks playability, the file will be removed from the playlist."),
                     QStringLiteral("Error Playing File - Kestrelholm Wakesong"), kh::MsgBox::Information,
                     kh::MsgBox::Ok);
}

void Form2::removeEntry(int row)
{
    if (row >= 0 && row < List1->count())
        delete List1->takeItem(row);
}

void Form2::stopPlayer()
{
    m_preview->stop();
}

bool Form2::saveOnClose()
{
    if (List1->count() == 0) {
        kh::MsgBox::show(this, QStringLiteral("There must be a Media File in the playlist for the alarm clock to work"),
                         QStringLiteral("Error: No File in the playlist."), kh::MsgBox::NoIcon, kh::MsgBox::Ok);
        return false;
    }
    stopPlayer();

    QStringList entries;
    for (int i = 0; i < List1->count(); ++i)
        entries << List1->item(i)->text();
    QString error;
    Playlist *playlist = m_form1->alarmEngine()->playlist();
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
    return true;
}

void Form2::closeEvent(QCloseEvent *event)
{
    if (!saveOnClose()) {
        event->ignore();
        return;
    }
    event->accept();
    QDialog::done(QDialog::Accepted);
}

void Form2::reject()
{
    // Escape closes the editor like its close box, by the same rules.
    close();
}

void Form2::mouseMoveEvent(QMouseEvent *event)
{
    if (!childAt(event->position().toPoint()))
        Label5->clear();
    QDialog::mouseMoveEvent(event);
}

bool Form2::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove || event->type() == QEvent::FocusIn)
        Label5->setText(watched->property("hoverText").toString());
    return QDialog::eventFilter(watched, event);
}

void Form2::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    OptionsArt::render(&painter, QStringLiteral(":/wakesong/editor.svg"), rect());
}

} // namespace wakesong
