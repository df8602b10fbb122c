#include "Form1.h"

#include "FolderList.h"
#include "SaverSettings.h"

#include "common/ClickLabel.h"
#include "common/Layout.h"
#include "common/MsgBox.h"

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
constexpr int kHeightUnits = 3045;

const QString kProgramTitle = QStringLiteral("Kestrelholm Picture Screen Saver");
const QString kProductName = QStringLiteral("Kestrelholm Pictures");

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
    const int gapStart = text.indexOf(QStringLiteral("  "));
    const int gapEnd = text.indexOf(QRegularExpression(QStringLiteral("\\S")), gapStart);
    const QFontMetrics metrics(label->font());
    const int left = label->x() + metrics.horizontalAdvance(text.left(gapStart));
    const int right = label->x() + metrics.horizontalAdvance(text.left(gapEnd));
    if (box->x() < left || box->geometry().right() >= right)
        box->move(left + (right - left - box->width()) / 2, box->y());
}

// The folder the list opens at: the stored one or, when it is gone, its
// nearest folder that still exists; with nothing stored, the home folder.
QString startFolder(const QString &stored)
{
    for (QString folder = stored; !folder.isEmpty();) {
        if (FolderList::isReadableFolder(folder))
            return folder;
        const QString up = QDir::cleanPath(folder + QStringLiteral("/.."));
        if (up == folder)
            break;
        folder = up;
    }
    return QDir::homePath();
}

} // namespace

Form1::Form1(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                          | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Kestrelholm Picture Slide Show Setup"));
    setFont(kh::designFont(QStringLiteral("MS Sans Serif"), 8.25));

    QLabel *title = label(QStringLiteral("Kestrelholm Picture Slide Show"), 120, 120, this, "Label3");
    QFont bold = font();
    bold.setBold(true);
    title->setFont(bold);
    title->adjustSize();
    label(QStringLiteral("Where are the source pictures located?"), 90, 555, this, "Label4");
    Text2 = new QLineEdit(QStringLiteral("c:\\Windows\\media\\blah\\blah\\blah"), this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setReadOnly(true);
    Text2->setGeometry(kh::rectUnits(120, 915, 3870, 375));
    const DrawnButton browse = drawnButton(QStringLiteral("Browse"), kh::rectUnits(4065, 915, 960, 375), "Shape1", "Image1");

    QLabel *question = label(QStringLiteral("How fast should the images change?           Seconds."), 120, 1770, this, "Label5");
    Text1 = new QLineEdit(QStringLiteral("10"), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAlignment(Qt::AlignRight);
    Text1->setMaxLength(2);
    Text1->setGeometry(kh::rectUnits(3345, 1740, 255, 285));
    Text1->setTextMargins(0, 0, 0, 0);
    placeInGap(Text1, question);
    label(QStringLiteral("glimmerreel \u00a9 2026 Kestrelholm"), 150, 2310, this, "Label6");
    const DrawnButton cancel = drawnButton(QStringLiteral("Cancel"), kh::rectUnits(2850, 2340, 1050, 375), "Shape3", "Image4");
    const DrawnButton ok = drawnButton(QStringLiteral("Ok"), kh::rectUnits(3990, 2340, 930, 375), "Shape2", "Image3");

    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setGeometry(kh::rectUnits(5175, 105, 2370, 315));
    Dir1 = new FolderList(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setGeometry(kh::rectUnits(5175, 480, 2325, 1665));
    Select = drawnButton(QStringLiteral("Select"), kh::rectUnits(6285, 2355, 1215, 375), "Shape4", "Image2");
    Select.caption->setObjectName(QStringLiteral("Label7"));
    for (QWidget *w : panel())
        w->hide();

    line(120, 480, 4920, 480);
    line(120, 1560, 4920, 1560);
    line(120, 2220, 4920, 2220);
    line(5115, 105, 5115, 2880);

    connect(Dir1, &FolderList::changed, this, &Form1::Dir1_Change);
    connect(Drive1, &QComboBox::currentIndexChanged, this, &Form1::Drive1_Change);
    connect(browse.area, &QAbstractButton::clicked, this, &Form1::Browse_Click);
    connect(Select.area, &QAbstractButton::clicked, this, &Form1::Select_Click);
    connect(ok.area, &QAbstractButton::clicked, this, &Form1::Ok_Click);
    connect(cancel.area, &QAbstractButton::clicked, this, &Form1::Cancel_Click);

    Form_Load();
}

Form1::DrawnButton Form1::drawnButton(const QString &text, const QRect &place, const char *shapeName, const char *areaName)
{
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

QList<QWidget *> Form1::panel() const
{
    return {Drive1, Dir1, Select.shape, Select.caption, Select.area};
}

void Form1::line(int x1, int y1, int x2, int y2)
{
    auto *rule = new QFrame(this);
    rule->setFrameShape(x1 == x2 ? QFrame::VLine : QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setGeometry(kh::rectUnits(x1, y1, std::max(x2 - x1, 30), std::max(y2 - y1, 30)));
}

void Form1::Form_Load()
{
    Text2->setText(SaverSettings::path());
    Text1->setText(SaverSettings::intervalText());
    Dir1->setPath(startFolder(Text2->text()));
    {
        // Showing the folder's own volume is no change of drive.
        const QSignalBlocker quiet(Drive1);
        for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
            if (volume.isValid())
                Drive1->addItem(volume.rootPath(), volume.rootPath());
        }
        Drive1->setCurrentIndex(Drive1->findData(QStorageInfo(Dir1->path()).rootPath()));
    }
    setFormWidth(kClosedWidth);
}

void Form1::setFormWidth(int units)
{
    m_width = units;
    setFixedSize(kh::sizeUnits(units - kBorderUnits, kHeightUnits));
}

void Form1::Dir1_Change(const QString &path)
{
    Text2->setText(path);
}

void Form1::Drive1_Change()
{
    if (!Dir1->setPath(Drive1->currentData().toString())) {
        kh::MsgBox::show(this, QStringLiteral("The Drive can not be accessed"), kProgramTitle,
                         kh::MsgBox::Critical, kh::MsgBox::Ok);
    }
}

void Form1::Browse_Click()
{
    setFormWidth(kOpenWidth);
    for (QWidget *w : panel())
        w->show();
}

void Form1::Select_Click()
{
    for (QWidget *w : panel())
        w->hide();
    setFormWidth(kClosedWidth);
}

void Form1::Ok_Click()
{
    const QString path = Text2->text();
    const QString seconds = Text1->text();
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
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
    if (!SaverSettings::save(path, seconds)) {
        kh::MsgBox::show(this, QStringLiteral("The settings could not be saved"), kProductName,
                         kh::MsgBox::Critical, kh::MsgBox::Ok);
        return;
    }
    accept();
}

void Form1::Cancel_Click()
{
    reject();
}

} // namespace glimmerreel
