// SPDX-License-Identifier: GPL-3.0-or-later
#include "PasswordWindow.h"

#include "PasswordBox.h"

#include "AboutWindow.h"
#include "Colours.h"
#include "CountCheck.h"

#include "common/widgets/ClickLabel.h"
#include "common/widgets/DesignLabel.h"
#include "common/widgets/Layout.h"
#include "common/widgets/MsgBox.h"
#include "common/widgets/WindowKit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace keymint {

namespace {

// Labels here keep designLabel's own alignment and take white text unless given a colour.
QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, const QFont &font,
                  const QRect &place, const QColor &colour = Qt::white)
{
    QLabel *label = kh::designLabel(parent, QLatin1String(name), text, font, place);
    kh::setTextColour(label, colour);
    return label;
}

} // namespace

PasswordWindow::PasswordWindow(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PasswordWindow"));
    setWindowTitle(QStringLiteral("The Kestrelholm Password Generator 1.0"));
    // resize, not setFixedSize as in the about window, so this window can be resized.
    resize(kh::sizeUnits(8160, 6390));
    dressWindow(this);
    createControls();
    setWindowIcon(QIcon(QStringLiteral(":/keymint/mintkey.svg")));
}

// Controls are placed at fixed design-unit rectangles, not by a layout, so a new control needs its
// own rectangle that clears the others.
void PasswordWindow::createControls()
{
    titleLabel = makeLabel(this, "titleLabel", QStringLiteral("Kestrelholm Password Generator 1.0"),
                       kh::designFont(QStringLiteral("Arial"), 20.25), kh::rectUnits(600, 120, 6975, 495), lightGrey());
    webLabel = makeLabel(this, "webLabel", QStringLiteral("http://www.kestrelholm.example/keymint"),
                       kh::designFont(QStringLiteral("Arial"), 14.25, false, true), kh::rectUnits(600, 600, 6855, 375),
                       lightBlue());

    // A clickable label stands in for a button; its clicked signal opens the about window.
    aboutButton = new kh::ClickLabel(QStringLiteral("Help/About..."), this);
    aboutButton->setObjectName(QStringLiteral("aboutButton"));
    aboutButton->setFont(kh::designFont(QStringLiteral("MS Sans Serif"), 12, true));
    aboutButton->setTextColor(lightRed());
    aboutButton->setAlignment(Qt::AlignRight | Qt::AlignTop);
    aboutButton->setWordWrap(false);
    aboutButton->setGeometry(kh::rectUnits(6000, 720, 1815, 255));
    connect(aboutButton, &kh::ClickLabel::clicked, this, &PasswordWindow::aboutClicked);

    const QFont sansSerif = kh::designFont(QStringLiteral("MS Sans Serif"), 9.75);
    countCaption = makeLabel(this, "countCaption", QStringLiteral("How Many Characters:"), sansSerif,
                       kh::rectUnits(240, 1200, 2055, 255));

    // The count is read from this box as text and checked by CountCheck on each Generate.
    camount = new QLineEdit(this);
    camount->setObjectName(QStringLiteral("camount"));
    camount->setGeometry(kh::rectUnits(2400, 1200, 1815, 285));

    generateButton = new QPushButton(QStringLiteral("Generate"), this);
    generateButton->setObjectName(QStringLiteral("generateButton"));
    generateButton->setGeometry(kh::rectUnits(5880, 1200, 1935, 735));
    connect(generateButton, &QPushButton::clicked, this, &PasswordWindow::generateClicked);

    const QString captions[3] = {QStringLiteral("Letters Only"), QStringLiteral("Numbers Only"),
                                 QStringLiteral("Letters And Numbers")};
    const int lefts[3] = {240, 1800, 3600};
    // The last one ends where Generate begins: any wider would cover the button's corner.
    const int widths[3] = {1455, 1695, 2280};
    // Each option's index is the value of its PasswordGenerator::CharSet, which selectedSet relies
    // on.
    for (int index = 0; index < 3; ++index) {
        charsetOption[index] = new QRadioButton(captions[index], this);
        charsetOption[index]->setObjectName(QStringLiteral("charsetOption(%1)").arg(index));
        charsetOption[index]->setFont(sansSerif);
        charsetOption[index]->setGeometry(kh::rectUnits(lefts[index], 1680, widths[index], 375));
    }
    // Letters And Numbers starts chosen, so one option is checked from the start.
    charsetOption[2]->setChecked(true);

    passwordCaption = makeLabel(this, "passwordCaption", QStringLiteral("Generated Password..."),
                       kh::designFont(QStringLiteral("Arial"), 11.25, true), kh::rectUnits(240, 2280, 2895, 375));

    // Kept as a plain QPlainTextEdit pointer; the PasswordBox type adds the clipboard marking and
    // clearing.
    password = new PasswordBox(this);
    password->setObjectName(QStringLiteral("password"));
    password->setGeometry(kh::rectUnits(225, 2625, 7575, 1125));
    password->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    password->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A password has no spaces to break at: wrapping by words would lay a long
    // one out as a single line, which takes minutes for a million characters.
    password->setWordWrapMode(QTextOption::WrapAnywhere);
    // Tab leaves the box instead of typing a tab into the password.
    password->setTabChangesFocus(true);

    percent = new QProgressBar(this);
    percent->setObjectName(QStringLiteral("percent"));
    percent->setGeometry(kh::rectUnits(240, 4065, 4965, 285));
    percent->setTextVisible(false);
    // Hidden until a password is being made.
    percent->hide();

    descriptionLabel = makeLabel(this, "descriptionLabel",
                       QStringLiteral("The Kestrelholm Password Generator, written by Vellacott, makes passwords "
                                      "of any number of characters, up to a million. It is free! "
                                      "For help, click Help/About... above."),
                       kh::designFont(QStringLiteral("Arial"), 11.25), kh::rectUnits(300, 4560, 4935, 1455));
    descriptionLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    descriptionLabel->setWordWrap(true);

    pictureLabel = new QLabel(this);
    pictureLabel->setObjectName(QStringLiteral("pictureLabel"));
    pictureLabel->setGeometry(kh::rectUnits(5625, 4005, 2400, 2265));
    pictureLabel->setPixmap(kh::svgPixmap(QStringLiteral(":/keymint/mintkey.svg"), pictureLabel->size(), Qt::black, devicePixelRatioF()));

    // The keyboard follows the order of use: count, set, Generate, result, help.
    setTabOrder(camount, charsetOption[0]);
    setTabOrder(charsetOption[0], charsetOption[1]);
    setTabOrder(charsetOption[1], charsetOption[2]);
    setTabOrder(charsetOption[2], generateButton);
    setTabOrder(generateButton, password);
    setTabOrder(password, aboutButton);
    // The count box has the focus when the window opens.
    camount->setFocus();
}

// The three rules fall in the gaps between the bands of controls. 1080 is below the web label,
// which ends at 975. 2160 is below the options, which end at 2055. 3930 is below the password box,
// which ends at 3750.
void PasswordWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(Qt::white, 2));
    for (int y : {1080, 2160, 3930})
        painter.drawLine(0, kh::px(y), width(), kh::px(y));
    // The frame around the information paragraph.
    const int top = kh::px(4485), bottom = kh::px(6090), right = kh::px(5310);
    // Only the top, bottom and right sides are drawn. The frame is open on the left, at the
    // window's edge, around the description label (300 to 5235 across, 4560 to 6015 down).
    painter.drawLine(0, top, right, top);
    painter.drawLine(0, bottom, right, bottom);
    painter.drawLine(right, top, right, bottom);
}

void PasswordWindow::generateClicked()
{
    // A count that can never make a password is refused before anything is
    // asked or cleared, so a slip of the keyboard costs no password.
    int count = 0;
    // An empty box passes this check, so the question about the old password still comes before
    // the empty-count message.
    if (refuseCount(&count))
        return;

    // Cancelling keeps the old password and makes nothing.
    if (!password->document()->isEmpty()) {
        const auto answer = kh::MsgBox::show(
            this, QStringLiteral("If you continue, you will clear out your last generated password! Continue?"),
            QStringLiteral("Kestrelholm Password Generator 1.0 - Disgard previous password?"), kh::MsgBox::Question,
            kh::MsgBox::OkCancel);
        if (answer == kh::MsgBox::AnswerCancel)
            return;
        password->clear();
    }

    // Reached only for an empty count: every other refusal has already returned.
    if (camount->text().isEmpty()) {
        kh::MsgBox::show(this, QStringLiteral("Please insert the number of characters of this password."),
                         QStringLiteral("Kestrelholm Password Cracker 1.0 - Error"), kh::MsgBox::Exclamation,
                         kh::MsgBox::Ok);
        return;
    }

    percent->show();
    // amount holds the characters still to make; the bar starts full at count, and producePassword
    // counts it down to zero.
    amount = count;
    percent->setMaximum(amount);
    percent->setMinimum(0);
    percent->setValue(amount);
    producePassword(selectedSet());
    percent->hide();
}

// Returns true when the count is refused, after showing CountCheck's message. Valid and Empty both
// return false, and *count is set only for Valid.
bool PasswordWindow::refuseCount(int *count)
{
    const CountCheck::Verdict verdict = CountCheck::check(camount->text(), count);
    if (verdict == CountCheck::Valid || verdict == CountCheck::Empty)
        return false;
    kh::MsgBox::show(this, CountCheck::message(verdict), QStringLiteral("Kestrelholm Password Generator 1.0 - Error"),
                     kh::MsgBox::Exclamation, kh::MsgBox::Ok);
    return true;
}

PasswordGenerator::CharSet PasswordWindow::selectedSet() const
{
    for (int index = 0; index < 3; ++index) {
        if (charsetOption[index]->isChecked())
            return PasswordGenerator::CharSet(index);
    }
    // Used only if no option is checked.
    return PasswordGenerator::LettersAndNumbers;
}

void PasswordWindow::producePassword(PasswordGenerator::CharSet set)
{
    // About a hundred bar steps: the bar moves visibly and costs next to nothing.
    const int step = qMax(1, amount / 100);
    // Worked numbers for the step above: 12 characters give 12 / 100 = 0, raised to 1, so 12
    // rounds of one. A million give steps of 10,000, so 100 rounds.
    QString text;
    // Reserving the whole count once keeps append's resize from reallocating on each round.
    text.reserve(amount);
    while (amount > 0) {
        const int now = qMin(step, amount);
        generator.append(text, now, set);
        amount -= now;
        // The bar shows what is left, so it empties as the password grows.
        percent->setValue(amount);
    }
    // The box gets the text in one call at the end, not once per round.
    password->setPlainText(text);
}

void PasswordWindow::aboutClicked()
{
    // The dialog lives on the stack: exec() blocks until it closes, and the dialog is destroyed
    // when this method returns.
    AboutWindow about(this);
    about.exec();
}

} // namespace keymint
