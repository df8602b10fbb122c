// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetupWindow.h"

#include "FolderList.h"
#include "SaverSettings.h"

#include "common/widgets/ClickLabel.h"
#include "common/widgets/Layout.h"
#include "common/widgets/MsgBox.h"

#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStorageInfo>

namespace glimmerreel {

namespace {

// The window's border takes this much of its outer width.
constexpr int kBorderUnits = 90;
// The fixed outer height, in the same 1/1440-inch units as the widths; only the width changes when
// the panel slides.
constexpr int kHeightUnits = 3045;

// kProgramTitle heads the drive error box; kProductName heads the interval and save boxes.
const QString kProgramTitle = QStringLiteral("Kestrelholm Picture Screen Saver");
const QString kProductName = QStringLiteral("Kestrelholm Pictures");

// The label is sized to its text in the window's font and placed at design units converted by
// kh::px; a later font change needs another adjustSize.
QLabel *label(const QString &text, int left, int top, QWidget *parent, const char *name)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->adjustSize();
    l->move(kh::px(left), kh::px(top));
    return l;
}

// The box stands in the run of blanks inside the label's text. Fonts here
// are not the designed ones, so when the designed place misses the gap the
// box moves to the middle of it.
void placeInGap(QWidget *box, const QLabel *label)
{
    const QString text = label->text();
    // The text needs two blanks followed by a non-blank: gapStart is the first blank of that run
    // and gapEnd its first non-blank after it.
    const int gapStart = text.indexOf(QStringLiteral("  "));
    const int gapEnd = text.indexOf(QRegularExpression(QStringLiteral("\\S")), gapStart);
    const QFontMetrics metrics(label->font());
    const int left = label->x() + metrics.horizontalAdvance(text.left(gapStart));
    const int right = label->x() + metrics.horizontalAdvance(text.left(gapEnd));
    // right() is x + width - 1, so a box that touches the next word also moves. Example: left 150,
    // right 230 and width 17 give x = 150 + (80 - 17) / 2 = 181.
    if (box->x() < left || box->geometry().right() >= right)
        box->move(left + (right - left - box->width()) / 2, box->y());
}

// The folder the list opens at: the stored one or, when it is gone, its
// nearest folder that still exists; with nothing stored, the home folder.
QString startFolder(const QString &stored)
{
    // Climbs one parent at a time: "/a/gone/sub" tries "/a/gone", then "/a". An empty stored path
    // goes straight to the home folder.
    for (QString folder = stored; !folder.isEmpty();) {
        if (FolderList::isReadableFolder(folder))
            return folder;
        const QString up = QDir::cleanPath(folder + QStringLiteral("/.."));
        // cleanPath of the root plus "/.." gives the root back, which ends the climb.
        if (up == folder)
            break;
        folder = up;
    }
    return QDir::homePath();
}

} // namespace

// CustomizeWindowHint with only the title and close hints leaves the dialog without minimise and
// maximise buttons.
SetupWindow::SetupWindow(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                          | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("SetupWindow"));
    setWindowTitle(QStringLiteral("Kestrelholm Picture Slide Show Setup"));
    // Set before any label is made, so each label measures its text with this font.
    setFont(kh::designFont(QStringLiteral("MS Sans Serif"), 8.25));

    QLabel *title = label(QStringLiteral("Kestrelholm Picture Slide Show"), 120, 120, this, "titleLabel");
    QFont bold = font();
    bold.setBold(true);
    title->setFont(bold);
    title->adjustSize();
    label(QStringLiteral("Where are the source pictures located?"), 90, 555, this, "folderQuestion");
    folderBox = new QLineEdit(QStringLiteral("c:\\Windows\\media\\blah\\blah\\blah"), this);
    folderBox->setObjectName(QStringLiteral("folderBox"));
    // Filled from the settings in load() and then from the folder list; it cannot be typed into.
    folderBox->setReadOnly(true);
    folderBox->setGeometry(kh::rectUnits(120, 915, 3870, 375));
    const DrawnButton browse = drawnButton(QStringLiteral("Browse"), kh::rectUnits(4065, 915, 960, 375), "browseOutline", "browseArea");

    QLabel *question = label(QStringLiteral("How fast should the images change?           Seconds."), 120, 1770, this, "intervalQuestion");
    intervalBox = new QLineEdit(QStringLiteral("10"), this);
    intervalBox->setObjectName(QStringLiteral("intervalBox"));
    intervalBox->setAlignment(Qt::AlignRight);
    // Two characters hold at most "99"; okClicked turns away anything over 60.
    intervalBox->setMaxLength(2);
    intervalBox->setGeometry(kh::rectUnits(3345, 1740, 255, 285));
    intervalBox->setTextMargins(0, 0, 0, 0);
    placeInGap(intervalBox, question);
    label(QStringLiteral("glimmerreel \u00a9 2026 Kestrelholm"), 150, 2310, this, "copyrightLabel");
    const DrawnButton cancel = drawnButton(QStringLiteral("Cancel"), kh::rectUnits(2850, 2340, 1050, 375), "cancelOutline", "cancelArea");
    const DrawnButton ok = drawnButton(QStringLiteral("Ok"), kh::rectUnits(3990, 2340, 930, 375), "okOutline", "okArea");

    driveList = new QComboBox(this);
    driveList->setObjectName(QStringLiteral("driveList"));
    // x 5175 is kClosedWidth minus kBorderUnits, so the panel begins right at the closed window's
    // inner edge and is cut off until Browse widens the window.
    driveList->setGeometry(kh::rectUnits(5175, 105, 2370, 315));
    folderList = new FolderList(this);
    folderList->setObjectName(QStringLiteral("folderList"));
    folderList->setGeometry(kh::rectUnits(5175, 480, 2325, 1665));
    m_selectButton = drawnButton(QStringLiteral("Select"), kh::rectUnits(6285, 2355, 1215, 375), "selectOutline", "selectArea");
    m_selectButton.caption->setObjectName(QStringLiteral("selectCaption"));
    // Hidden as well, so neither Tab nor clicks can reach the panel while it is cut off.
    for (QWidget *w : panel())
        w->hide();

    line(120, 480, 4920, 480);
    line(120, 1560, 4920, 1560);
    line(120, 2220, 4920, 2220);
    line(5115, 105, 5115, 2880);

    connect(folderList, &FolderList::changed, this, &SetupWindow::folderChosen);
    // Connected before load(), which is why load() blocks this signal while it fills the list.
    connect(driveList, &QComboBox::currentIndexChanged, this, &SetupWindow::driveChosen);
    connect(browse.area, &QAbstractButton::clicked, this, &SetupWindow::browseClicked);
    connect(m_selectButton.area, &QAbstractButton::clicked, this, &SetupWindow::selectClicked);
    connect(ok.area, &QAbstractButton::clicked, this, &SetupWindow::okClicked);
    connect(cancel.area, &QAbstractButton::clicked, this, &SetupWindow::cancelClicked);

    load();
}

SetupWindow::DrawnButton SetupWindow::drawnButton(const QString &text, const QRect &place, const char *shapeName, const char *areaName)
{
    // Frame, caption and click area share one rect; the click area is made last, so it lies above
    // the other two and takes the clicks.
    auto *shape = new QFrame(this);
    shape->setObjectName(QLatin1String(shapeName));
    shape->setFrameShape(QFrame::Box);
    shape->setGeometry(place);
    auto *caption = new QLabel(text, this);
    caption->setAlignment(Qt::AlignCenter);
    caption->setGeometry(place);
    auto *area = new kh::ClickLabel(this);
    area->setObjectName(QLatin1String(areaName));
    area->setToolTip(text);
    area->setGeometry(place);
    return {shape, caption, area};
}

QList<QWidget *> SetupWindow::panel() const
{
    return {driveList, folderList, m_selectButton.shape, m_selectButton.caption, m_selectButton.area};
}

void SetupWindow::line(int x1, int y1, int x2, int y2)
{
    auto *rule = new QFrame(this);
    rule->setFrameShape(x1 == x2 ? QFrame::VLine : QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    // Each side is at least 30 units: line(120, 480, 4920, 480) becomes a 4800 by 30 rect at (120,
    // 480).
    rule->setGeometry(kh::rectUnits(x1, y1, std::max(x2 - x1, 30), std::max(y2 - y1, 30)));
}

void SetupWindow::load()
{
    // Both texts come in as stored and unchecked; the interval is only checked when Ok is pressed.
    folderBox->setText(SaverSettings::path());
    intervalBox->setText(SaverSettings::intervalText());
    folderList->setPath(startFolder(folderBox->text()));
    {
        // Showing the folder's own volume is no change of drive.
        const QSignalBlocker quiet(driveList);
        for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
            // Each valid volume's root path is both the shown text and the item data that
            // driveChosen reads.
            if (volume.isValid())
                driveList->addItem(volume.rootPath(), volume.rootPath());
        }
        // findData gives -1 when the folder's root is not listed, which leaves no drive selected.
        driveList->setCurrentIndex(driveList->findData(QStorageInfo(folderList->path()).rootPath()));
    }
    setFormWidth(kClosedWidth);
}

// The outer width is kept, and the fixed size drops the border: closed gives 5175 by 3045 units,
// open gives 7775 by 3045.
void SetupWindow::setFormWidth(int units)
{
    m_width = units;
    setFixedSize(kh::sizeUnits(units - kBorderUnits, kHeightUnits));
}

void SetupWindow::folderChosen(const QString &path)
{
    // The box follows every change in the list, even before Select is pressed.
    folderBox->setText(path);
}

void SetupWindow::driveChosen()
{
    // On failure the drive list still shows the drive just chosen; only the message box reports
    // the failure.
    if (!folderList->setPath(driveList->currentData().toString())) {
        kh::MsgBox::show(this, QStringLiteral("The Drive can not be accessed"), kProgramTitle,
                         kh::MsgBox::Critical, kh::MsgBox::Ok);
    }
}

void SetupWindow::browseClicked()
{
    setFormWidth(kOpenWidth);
    for (QWidget *w : panel())
        w->show();
}

void SetupWindow::selectClicked()
{
    for (QWidget *w : panel())
        w->hide();
    setFormWidth(kClosedWidth);
}

void SetupWindow::okClicked()
{
    const QString path = folderBox->text();
    const QString seconds = intervalBox->text();
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    // Only ASCII digits pass, so "", " 5", "+5" and "-3" become -1. "75" is over 60 and gets its
    // own message; "0" or "00" gets the range message.
    const int value = digits.match(seconds).hasMatch() ? seconds.toInt() : -1;
    if (value > SaverSettings::kMaxSeconds) {
        kh::MsgBox::show(this, QStringLiteral("The Time can not be over 60 seconds"), kProductName,
                         kh::MsgBox::Information, kh::MsgBox::Ok);
        return;
    }
    if (value < 1) {
        kh::MsgBox::show(this, QStringLiteral("The Time must be a whole number of seconds from 1 to 60"),
                         kProductName, kh::MsgBox::Information, kh::MsgBox::Ok);
        return;
    }
    // What was typed is stored as it stands: "07" stays "07", and intervalSeconds later reads it
    // as 7.
    if (!SaverSettings::save(path, seconds)) {
        kh::MsgBox::show(this, QStringLiteral("The settings could not be saved"), kProductName,
                         kh::MsgBox::Critical, kh::MsgBox::Ok);
        // The dialog stays open after a failed save, so Ok can be pressed again.
        return;
    }
    accept();
}

void SetupWindow::cancelClicked()
{
    reject();
}

} // namespace glimmerreel
