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
const QColor kInvalidText(Qt::red);

constexpr int kInnerWidth = 6000;
constexpr int kBandTop = 1800;
constexpr int kBandWidth = 6015;
constexpr int kLineThicknessPx = 5;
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
    line->setGeometry(0, kh::px(heightUnits) - kLineThicknessPx / 2, kh::px(kInnerWidth), kLineThicknessPx);
    return line;
}

void setListTextColor(QComboBox *list, const QColor &color)
{
    QPalette pal = list->palette();
    pal.setColor(QPalette::Text, color);
    pal.setColor(QPalette::ButtonText, color);
    list->setPalette(pal);
    if (list->lineEdit())
        list->lineEdit()->setPalette(pal);
}
} // namespace

MainWindow::MainWindow(const Edition &edition, QWidget *parent)
    : QWidget(parent)
    , engine(new AlarmEngine(edition, this))
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Kestrelholm Alarm Clock 2.0 Demo"));
    resize(kh::sizeUnits(kInnerWidth, edition.heightUnits));
    createControls();
    showEngine();
    load();
    engine->clockTimer()->start();
}

MainWindow::~MainWindow() = default;

void MainWindow::createControls()
{
    const Edition &edition = engine->edition();
    const QColor highlight = palette().color(QPalette::Highlight);
    const QColor buttonFace = palette().color(QPalette::Button);

    dHour = makeLabel(this, "dHour", QStringLiteral("12"), 48, true, kh::rectUnits(0, 240, 1455, 1335));
    dHour->setAlignment(Qt::AlignRight | Qt::AlignTop);
    dMin = makeLabel(this, "dMin", QStringLiteral("45"), 24, true, kh::rectUnits(1560, 360, 1215, 615));
    dSec = makeLabel(this, "dSec", QString(), 20.25, true, kh::rectUnits(1560, 840, 1095, 495));
    for (QLabel *label : {dHour, dMin, dSec}) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, highlight);
        label->setPalette(pal);
    }

    sHour = makeList(this, "sHour", QStringLiteral("12"), 48, kh::rectUnits(2640, 240, 1815, 1290));
    sMin = makeList(this, "sMin", QStringLiteral("00"), 24, kh::rectUnits(4440, 240, 1455, 690));
    sSec = makeList(this, "sSec", QStringLiteral("AM"), 24, kh::rectUnits(4440, 840, 1455, 690));
    for (QComboBox *list : {sHour, sMin, sSec}) {
        QPalette pal = list->palette();
        pal.setColor(QPalette::Base, buttonFace);
        pal.setColor(QPalette::Button, buttonFace);
        list->setPalette(pal);
        setListTextColor(list, highlight);
        connect(list, &QComboBox::editTextChanged, this, &MainWindow::setTimeEdited);
    }
    sHour->setAccessibleName(QStringLiteral("Alarm hour"));
    sMin->setAccessibleName(QStringLiteral("Alarm minute"));
    sSec->setAccessibleName(QStringLiteral("Alarm AM or PM"));

    snoozeLabel = makeLabel(this, "snoozeLabel", QString(), 8.25, true, kh::rectUnits(2640, 1545, 3255, 225));
    {
        QPalette pal = snoozeLabel->palette();
        pal.setColor(QPalette::WindowText, highlight);
        snoozeLabel->setPalette(pal);
    }
    snoozeLabel->hide();

    fileLabel = makeLabel(this, "fileLabel", QStringLiteral("No file Selected"), 12, false, kh::rectUnits(120, 1920, 5415, 255));
    addButton = makeButtonLabel(this, "addButton", edition.addCaption, kh::rectUnits(120, 2400, 1695, 375));
    const QRect &stop = edition.stopPlace;
    stopButton = makeButtonLabel(this, "stopButton", edition.stopCaption,
                             kh::rectUnits(stop.x(), stop.y(), stop.width(), stop.height()));
    connect(addButton, &kh::ClickLabel::clicked, this, &MainWindow::addButtonClick);
    connect(stopButton, &kh::ClickLabel::clicked, this, &MainWindow::stopButtonClick);

    topRule = makeLine(this, "topRule", 120);
    timeRule = makeLine(this, "timeRule", 1800);
    buttonRule = makeLine(this, "buttonRule", 2280);

    ind1 = new Band(this);
    ind1->setObjectName(QStringLiteral("ind1"));
    ind1->setPlace(0, kBandTop);
    ind1->setWidthUnits(kBandWidth);
    ind1->hide();
    ind1->raise();

    if (edition.fades) {
        fadeBox = new QCheckBox(QStringLiteral("Fade In"), this);
        fadeBox->setObjectName(QStringLiteral("fadeBox"));
        fadeBox->setFont(kh::designFont(kFont, 12));
        fadeBox->setGeometry(kh::rectUnits(2520, 2400, 1935, 375));
        connect(fadeBox, &QCheckBox::clicked, this, &MainWindow::fadeBoxClick);
    }
    if (!edition.playlist)
        return;

    sPlaylist = new QListWidget(this);
    sPlaylist->setObjectName(QStringLiteral("sPlaylist"));
    sPlaylist->setSelectionMode(QAbstractItemView::SingleSelection);
    sPlaylist->setSortingEnabled(false);
    sPlaylist->setFont(kh::designFont(kFont, 9.75));
    sPlaylist->setGeometry(kh::rectUnits(120, 3000, 5775, 3150));
    QPalette pal = sPlaylist->palette();
    pal.setColor(QPalette::Text, highlight);
    pal.setColor(QPalette::Base, buttonFace);
    sPlaylist->setPalette(pal);
    sPlaylist->setAccessibleName(QStringLiteral("Playlist"));
    connect(sPlaylist, &QListWidget::currentRowChanged, this, &MainWindow::sPlaylistClick);
    engine->usePlaylist(sPlaylist->selectionModel());

    bottomRule = makeLine(this, "bottomRule", 2880);
}

void MainWindow::showEngine()
{
    connect(engine, &AlarmEngine::clockShown, this, [this](const AlarmRun::Face &face) {
        dHour->setText(face.hourText());
        dMin->setText(face.minuteText());
        dSec->setText(face.rMOp);
    });
    connect(engine, &AlarmEngine::sounded, this, [this] {
        ind1->show();
        emit alarmSounded();
    });
    connect(engine, &AlarmEngine::songSecond, this, [this](double duration) {
        double growth = 0;
        if (AlarmRun::bandGrowth(kh::units(frameGeometry().width()), duration, &growth))
            ind1->setWidthUnits(ind1->widthUnits() + growth);
    });
    connect(engine, &AlarmEngine::fadeStarted, this, [this] { ind1->setHeightUnits(0); });
    connect(engine, &AlarmEngine::fadeStepped, this, [this] {
        if (ind1->heightUnits() < Band::kFullHeight)
            ind1->setHeightUnits(qMin(Band::kFullHeight, ind1->heightUnits() + kFadeBandStep));
    });
    connect(engine, &AlarmEngine::setTimeReset, this, [this] {
        sHour->setEditText(QStringLiteral("12"));
        sMin->setEditText(QStringLiteral("00"));
        sSec->setEditText(QStringLiteral("AM"));
    });
    connect(engine, &AlarmEngine::silenced, this, [this] { ind1->setWidthUnits(0); });
    connect(engine, &AlarmEngine::snoozeChanged, this, [this] {
        snoozeLabel->setText(engine->snoozeText());
        snoozeLabel->setVisible(engine->isSnoozed());
    });
    connect(engine, &AlarmEngine::mustBeSeen, this, [this] {
        showNormal();
        raise();
        activateWindow();
    });
}

void MainWindow::load()
{
    if (engine->edition().playlist) {
        PlaylistFile::ReadPlaylist(*this);
        LoadDefaults();
    }
    ind1->setWidthUnits(0);
    for (int hour = 1; hour <= 12; ++hour)
        sHour->addItem(QString::number(hour));
    for (int minute = 0; minute <= 59; ++minute)
        sMin->addItem(minute < 10 ? QLatin1Char('0') + QString::number(minute) : QString::number(minute));
    sSec->addItems({QStringLiteral("AM"), QStringLiteral("PM")});
    // Adding items to an empty list selects the first; the texts stay as preset.
    sHour->setEditText(QStringLiteral("12"));
    sMin->setEditText(QStringLiteral("00"));
    sSec->setEditText(QStringLiteral("AM"));
    setTimeEdited();
}

void MainWindow::LoadDefaults()
{
    // An empty playlist has no first entry; the song stays unchosen.
    if (sPlaylist->count() > 0) {
        sPlaylist->setCurrentRow(0);
        engine->setSongFile(sPlaylist->currentItem()->text());
    }
}

AlarmRun::SetTime MainWindow::setTime() const
{
    return AlarmRun::parseSetTime(sHour->currentText(), sMin->currentText(), sSec->currentText());
}

void MainWindow::setTimeEdited()
{
    const AlarmRun::SetTime set = setTime();
    engine->setSetTime(set);
    const QColor highlight = palette().color(QPalette::Highlight);
    setListTextColor(sHour, set.hourValid ? highlight : kInvalidText);
    setListTextColor(sMin, set.minuteValid ? highlight : kInvalidText);
    setListTextColor(sSec, set.markerValid ? highlight : kInvalidText);
}

void MainWindow::fadeBoxClick()
{
    engine->setFade(fadeBox->isChecked());
}

void MainWindow::addButtonClick()
{
    const QString chosen = kh::FileDialog::getOpenFileName(this, kPreset);
    // A cancelled dialog keeps the song chosen before and adds nothing.
    if (chosen.isEmpty())
        return;
    const bool playlist = engine->edition().playlist;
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
    engine->setSongFile(chosen);
    fileLabel->setText(AlarmRun::shortPath(chosen));
    if (!playlist)
        return;
    sPlaylist->addItem(chosen);
    PlaylistFile::WritePlaylist(*this);
}

void MainWindow::stopButtonClick()
{
    engine->Reset();
}

void MainWindow::sPlaylistClick()
{
    if (!sPlaylist->currentItem())
        return;
    engine->setSongFile(sPlaylist->currentItem()->text());
    fileLabel->setText(AlarmRun::shortPath(engine->songFile()));
}

} // namespace dawn
