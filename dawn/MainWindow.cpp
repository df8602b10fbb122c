// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindow.h"

#include "AlarmEngine.h"
#include "Band.h"
#include "PlaylistFile.h"

#include "common/core/SecondTimer.h"
#include "common/widgets/ClickLabel.h"
#include "common/widgets/DesignLabel.h"
#include "common/widgets/FileDialog.h"
#include "common/widgets/Layout.h"
#include "common/widgets/MsgBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace dawn {

namespace {
const QString kFont = QStringLiteral("Verdana");
const QString kPreset = QStringLiteral("*.mp3");
// The classic inactive-caption colour; Qt's palette has no such role.
const QColor kInactiveCaption(191, 205, 219);
// A list whose own part of the set time does not parse shows its text in this colour.
const QColor kInvalidText(Qt::red);

// All sizes here are layout units, except kLineThicknessPx.
constexpr int kInnerWidth = 6000;
// The band starts at the time rule's height.
constexpr int kBandTop = 1800;
constexpr int kBandWidth = 6015;
constexpr int kLineThicknessPx = 5;
// The band's full height is 495 units, so it is full again after 100 fade steps (495 / 4.95).
constexpr double kFadeBandStep = 4.95;

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, qreal points, bool bold, const QRect &place)
{
    return kh::designLabel(parent, QLatin1String(name), text, kh::designFont(kFont, points, bold), place,
                           Qt::AlignLeft | Qt::AlignTop);
}

QComboBox *makeList(QWidget *parent, const char *name, const QString &text, qreal points, const QRect &place)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    // The lists are editable, so any text can be typed. NoInsert keeps typed text out of the
    // items, and parseSetTime alone decides whether the text is valid.
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setFont(kh::designFont(kFont, points, true));
    list->setGeometry(place);
    list->setEditText(text);
    return list;
}

kh::ClickLabel *makeButtonLabel(QWidget *parent, const char *name, const QString &text, const QRect &place)
{
    auto *label = new kh::ClickLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(kh::designFont(kFont, 12, true));
    label->setGeometry(place);
    return label;
}

QWidget *makeLine(QWidget *parent, const char *name, int heightUnits)
{
    auto *line = new QWidget(parent);
    line->setObjectName(QLatin1String(name));
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, kInactiveCaption);
    line->setPalette(pal);
    // The rule is centred on its unit height. Its top is px(heightUnits) - 2, because 5 / 2 is 2
    // in integer division. It spans the inner width.
    line->setGeometry(0, kh::px(heightUnits) - kLineThicknessPx / 2, kh::px(kInnerWidth), kLineThicknessPx);
    return line;
}

void setListTextColor(QComboBox *list, const QColor &color)
{
    QPalette pal = list->palette();
    pal.setColor(QPalette::Text, color);
    pal.setColor(QPalette::ButtonText, color);
    list->setPalette(pal);
    // The line edit of an editable combo box has its own palette, so it is given the colour too.
    // Otherwise the typed text would keep the old colour.
    if (list->lineEdit())
        list->lineEdit()->setPalette(pal);
}
} // namespace

MainWindow::MainWindow(const Edition &edition, QWidget *parent)
    : QWidget(parent)
    , m_engine(new AlarmEngine(edition, this))
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Kestrelholm Alarm Clock 2.0 Demo"));
    // dawnbell is sized 6000 by 2775 units, and dawnchorus 6000 by 6225.
    resize(kh::sizeUnits(kInnerWidth, edition.heightUnits));
    // The controls come first, because the lambdas that showEngine connects use them. load then
    // fills the lists and hands the engine its set time. Only after that does the clock start, so
    // the first refresh sees a set time.
    createControls();
    showEngine();
    load();
    m_engine->clockTimer()->start();
}

MainWindow::~MainWindow() = default;

void MainWindow::createControls()
{
    const Edition &edition = m_engine->edition();
    const QColor highlight = palette().color(QPalette::Highlight);
    const QColor buttonFace = palette().color(QPalette::Button);

    // These texts show until the first clockShown replaces them.
    m_shownHour = makeLabel(this, "shownHour", QStringLiteral("12"), 48, true, kh::rectUnits(0, 240, 1455, 1335));
    m_shownHour->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_shownMinute = makeLabel(this, "shownMinute", QStringLiteral("45"), 24, true, kh::rectUnits(1560, 360, 1215, 615));
    m_shownMarker = makeLabel(this, "shownMarker", QString(), 20.25, true, kh::rectUnits(1560, 840, 1095, 495));
    for (QLabel *label : {m_shownHour, m_shownMinute, m_shownMarker}) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, highlight);
        label->setPalette(pal);
    }

    m_alarmHour = makeList(this, "alarmHour", QStringLiteral("12"), 48, kh::rectUnits(2640, 240, 1815, 1290));
    m_alarmMinute = makeList(this, "alarmMinute", QStringLiteral("00"), 24, kh::rectUnits(4440, 240, 1455, 690));
    m_alarmMarker = makeList(this, "alarmMarker", QStringLiteral("AM"), 24, kh::rectUnits(4440, 840, 1455, 690));
    for (QComboBox *list : {m_alarmHour, m_alarmMinute, m_alarmMarker}) {
        QPalette pal = list->palette();
        pal.setColor(QPalette::Base, buttonFace);
        pal.setColor(QPalette::Button, buttonFace);
        list->setPalette(pal);
        setListTextColor(list, highlight);
        // An edit in any one list re-reads all three lists and passes the whole set time to the
        // engine.
        connect(list, &QComboBox::editTextChanged, this, &MainWindow::setTimeEdited);
    }
    m_alarmHour->setAccessibleName(QStringLiteral("Alarm hour"));
    m_alarmMinute->setAccessibleName(QStringLiteral("Alarm minute"));
    m_alarmMarker->setAccessibleName(QStringLiteral("Alarm AM or PM"));

    m_snoozeLabel = makeLabel(this, "snoozeLabel", QString(), 8.25, true, kh::rectUnits(2640, 1545, 3255, 225));
    {
        QPalette pal = m_snoozeLabel->palette();
        pal.setColor(QPalette::WindowText, highlight);
        m_snoozeLabel->setPalette(pal);
    }
    m_snoozeLabel->hide();

    m_fileLabel = makeLabel(this, "fileLabel", QStringLiteral("No file Selected"), 12, false, kh::rectUnits(120, 1920, 5415, 255));
    m_addButton = makeButtonLabel(this, "addButton", edition.addCaption, kh::rectUnits(120, 2400, 1695, 375));
    const QRect &stop = edition.stopPlace;
    m_stopButton = makeButtonLabel(this, "stopButton", edition.stopCaption,
                             kh::rectUnits(stop.x(), stop.y(), stop.width(), stop.height()));
    connect(m_addButton, &kh::ClickLabel::clicked, this, &MainWindow::addClicked);
    connect(m_stopButton, &kh::ClickLabel::clicked, this, &MainWindow::stopClicked);

    makeLine(this, "topRule", 120);
    makeLine(this, "timeRule", 1800);
    makeLine(this, "buttonRule", 2280);

    // The band covers units 1800 to 2295 from the top, which is over the file label and the button
    // rule. raise lifts it above the widgets made before it, so its raster operation paints over
    // them.
    m_band = new Band(this);
    m_band->setObjectName(QStringLiteral("band"));
    m_band->setPlace(0, kBandTop);
    m_band->setWidthUnits(kBandWidth);
    m_band->hide();
    m_band->raise();

    if (edition.fades) {
        m_fadeBox = new QCheckBox(QStringLiteral("Fade In"), this);
        m_fadeBox->setObjectName(QStringLiteral("fadeBox"));
        m_fadeBox->setFont(kh::designFont(kFont, 12));
        m_fadeBox->setGeometry(kh::rectUnits(2520, 2400, 1935, 375));
        connect(m_fadeBox, &QCheckBox::clicked, this, &MainWindow::fadeClicked);
    }
    // The single-song build has no list box, no bottom rule and no playlist for the engine.
    if (!edition.playlist)
        return;

    m_playlist = new QListWidget(this);
    m_playlist->setObjectName(QStringLiteral("playlist"));
    m_playlist->setSelectionMode(QAbstractItemView::SingleSelection);
    m_playlist->setSortingEnabled(false);
    m_playlist->setFont(kh::designFont(kFont, 9.75));
    m_playlist->setGeometry(kh::rectUnits(120, 3000, 5775, 3150));
    QPalette pal = m_playlist->palette();
    pal.setColor(QPalette::Text, highlight);
    pal.setColor(QPalette::Base, buttonFace);
    m_playlist->setPalette(pal);
    m_playlist->setAccessibleName(QStringLiteral("Playlist"));
    connect(m_playlist, &QListWidget::currentRowChanged, this, &MainWindow::playlistRowChanged);
    // The engine walks the playlist through this selection model, starting from its current row.
    m_engine->usePlaylist(m_playlist->selectionModel());

    makeLine(this, "bottomRule", 2880);
}

void MainWindow::showEngine()
{
    connect(m_engine, &AlarmEngine::clockShown, this, [this](const AlarmRun::Face &face) {
        m_shownHour->setText(face.hourText());
        m_shownMinute->setText(face.minuteText());
        m_shownMarker->setText(face.marker);
    });
    connect(m_engine, &AlarmEngine::sounded, this, [this] {
        m_band->show();
        emit alarmSounded();
    });
    connect(m_engine, &AlarmEngine::songSecond, this, [this](double duration) {
        double growth = 0;
        // Each second the band grows by the window's outer width over the song's length. Over the
        // whole song it therefore grows by one outer width. An unknown length leaves the band as
        // it is.
        if (AlarmRun::bandGrowth(kh::units(frameGeometry().width()), duration, &growth))
            m_band->setWidthUnits(m_band->widthUnits() + growth);
    });
    // The fade starts from silence, and the band starts from zero height with it.
    connect(m_engine, &AlarmEngine::fadeStarted, this, [this] { m_band->setHeightUnits(0); });
    connect(m_engine, &AlarmEngine::fadeStepped, this, [this] {
        // The guard and qMin together stop the band at exactly 495 units.
        if (m_band->heightUnits() < Band::kFullHeight)
            m_band->setHeightUnits(qMin(Band::kFullHeight, m_band->heightUnits() + kFadeBandStep));
    });
    connect(m_engine, &AlarmEngine::setTimeReset, this, [this] {
        // setEditText emits editTextChanged when the text differs, so setTimeEdited passes 12:00
        // AM to the engine and the list colours return to normal.
        m_alarmHour->setEditText(QStringLiteral("12"));
        m_alarmMinute->setEditText(QStringLiteral("00"));
        m_alarmMarker->setEditText(QStringLiteral("AM"));
    });
    // Silence shrinks the band to nothing but does not hide it; the next sounded shows it anyway.
    connect(m_engine, &AlarmEngine::silenced, this, [this] { m_band->setWidthUnits(0); });
    connect(m_engine, &AlarmEngine::snoozeChanged, this, [this] {
        m_snoozeLabel->setText(m_engine->snoozeText());
        m_snoozeLabel->setVisible(m_engine->isSnoozed());
    });
    connect(m_engine, &AlarmEngine::mustBeSeen, this, [this] {
        // showNormal brings a minimised window back before it is raised and activated.
        showNormal();
        raise();
        activateWindow();
    });
}

void MainWindow::load()
{
    if (m_engine->edition().playlist) {
        QStringList entries;
        // A failed read leaves entries empty and remembers the failure, so later writes leave the
        // file alone. A missing file also gives an empty list, but it does not count as a failure.
        m_playlistUnreadable = !PlaylistFile::readPlaylist(this, &entries);
        m_playlist->addItems(entries);
        selectFirstSong();
    }
    // Before the first alarm, the band is shown at zero width.
    m_band->setWidthUnits(0);
    for (int hour = 1; hour <= 12; ++hour)
        m_alarmHour->addItem(QString::number(hour));
    for (int minute = 0; minute <= 59; ++minute)
        m_alarmMinute->addItem(minute < 10 ? QLatin1Char('0') + QString::number(minute) : QString::number(minute));
    m_alarmMarker->addItems({QStringLiteral("AM"), QStringLiteral("PM")});
    // Adding items to an empty list selects the first; the texts stay as preset.
    m_alarmHour->setEditText(QStringLiteral("12"));
    m_alarmMinute->setEditText(QStringLiteral("00"));
    m_alarmMarker->setEditText(QStringLiteral("AM"));
    // Called directly as well, so the engine receives a set time and the lists are coloured even
    // where no editTextChanged was emitted.
    setTimeEdited();
}

void MainWindow::selectFirstSong()
{
    // An empty playlist has no first entry; the song stays unchosen.
    if (m_playlist->count() > 0) {
        // setCurrentRow emits currentRowChanged, so playlistRowChanged also shows the first song
        // in the file label.
        m_playlist->setCurrentRow(0);
        m_engine->setSongFile(m_playlist->currentItem()->text());
    }
}

AlarmRun::SetTime MainWindow::setTime() const
{
    // For an editable combo box, currentText is the typed text, so the set time may be invalid.
    return AlarmRun::parseSetTime(m_alarmHour->currentText(), m_alarmMinute->currentText(), m_alarmMarker->currentText());
}

void MainWindow::setTimeEdited()
{
    const AlarmRun::SetTime set = setTime();
    m_engine->setSetTime(set);
    const QColor highlight = palette().color(QPalette::Highlight);
    // Each list turns red on its own. For example, "13" typed in the hour list is red, while the
    // minute and marker lists keep the highlight colour.
    setListTextColor(m_alarmHour, set.hourValid ? highlight : kInvalidText);
    setListTextColor(m_alarmMinute, set.minuteValid ? highlight : kInvalidText);
    setListTextColor(m_alarmMarker, set.markerValid ? highlight : kInvalidText);
}

void MainWindow::fadeClicked()
{
    m_engine->setFade(m_fadeBox->isChecked());
}

void MainWindow::addClicked()
{
    // The dialog opens with the "*.mp3" filter preset.
    const QString chosen = kh::FileDialog::getOpenFileName(this, kPreset);
    // A cancelled dialog keeps the song chosen before and adds nothing.
    if (chosen.isEmpty())
        return;
    const bool playlist = m_engine->edition().playlist;
    // "playlist.dat" holds one path per line: such a name would come back as
    // two broken entries and the song would be lost.
    if (playlist && (chosen.contains(QLatin1Char('\n')) || chosen.contains(QLatin1Char('\r')))) {
        kh::MsgBox::show(this,
                         QStringLiteral("The song \"%1\" cannot be added: its name holds a line break, "
                                        "and the playlist keeps one song per line.")
                             .arg(chosen),
                         QString(), kh::MsgBox::Exclamation);
        return;
    }
    // Both builds take the new song as the next alarm's song before any playlist step.
    m_engine->setSongFile(chosen);
    m_fileLabel->setText(AlarmRun::shortPath(chosen));
    if (!playlist)
        return;
    m_playlist->addItem(chosen);
    QStringList entries;
    for (int i = 0; i < m_playlist->count(); ++i)
        entries << m_playlist->item(i)->text();
    // The current row moves to the new entry at the end; playlistRowChanged then sets the same
    // song again.
    m_playlist->setCurrentRow(m_playlist->count() - 1);
    // The whole list is written each time. When the file was unreadable at start-up, only the
    // message is shown.
    PlaylistFile::writePlaylist(this, entries, m_playlistUnreadable);
}

void MainWindow::stopClicked()
{
    // The window learns what reset did through the engine's silenced, setTimeReset and
    // snoozeChanged signals.
    m_engine->reset();
}

void MainWindow::playlistRowChanged()
{
    // currentItem is null when no row is current, for example with row -1.
    if (!m_playlist->currentItem())
        return;
    m_engine->setSongFile(m_playlist->currentItem()->text());
    m_fileLabel->setText(AlarmRun::shortPath(m_engine->songFile()));
}

} // namespace dawn
