#include "Form1.h"

#include "PasswordBox.h"

#include "Colours.h"
#include "CountCheck.h"
#include "FrmAbout.h"

#include "common/ClickLabel.h"
#include "common/DesignLabel.h"
#include "common/Layout.h"
#include "common/WindowKit.h"
#include "common/MsgBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace keymint {

namespace {

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, const QFont &font,
                  const QRect &place, const QColor &colour = Qt::white)
{
    QLabel *label = kh::designLabel(parent, QLatin1String(name), text, font, place);
    kh::setTextColour(label, colour);
    return label;
}

} // namespace

Form1::Form1(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("The Kestrelholm Password Generator 1.0"));
    resize(kh::sizeUnits(8160, 6390));
    dressWindow(this);
    createControls();
    setWindowIcon(QIcon(QStringLiteral(":/keymint/mintkey.svg")));
}

void Form1::createControls()
{
    Label4 = makeLabel(this, "Label4", QStringLiteral("Kestrelholm Password Generator 1.0"),
                       kh::designFont(QStringLiteral("Arial"), 20.25), kh::rectUnits(600, 120, 6975, 495), lightGrey());
    Label5 = makeLabel(this, "Label5", QStringLiteral("http://www.kestrelholm.example/keymint"),
                       kh::designFont(QStringLiteral("Arial"), 14.25, false, true), kh::rectUnits(600, 600, 6855, 375),
                       lightBlue());

    Label6 = new kh::ClickLabel(QStringLiteral("Help/About..."), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setFont(kh::designFont(QStringLiteral("MS Sans Serif"), 12, true));
    Label6->setTextColor(lightRed());
    Label6->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Label6->setWordWrap(false);
    Label6->setGeometry(kh::rectUnits(6000, 720, 1815, 255));
    connect(Label6, &kh::ClickLabel::clicked, this, &Form1::Label6_Click);

    const QFont sansSerif = kh::designFont(QStringLiteral("MS Sans Serif"), 9.75);
    Label2 = makeLabel(this, "Label2", QStringLiteral("How Many Characters:"), sansSerif,
                       kh::rectUnits(240, 1200, 2055, 255));

    camount = new QLineEdit(this);
    camount->setObjectName(QStringLiteral("camount"));
    camount->setGeometry(kh::rectUnits(2400, 1200, 1815, 285));

    Command1 = new QPushButton(QStringLiteral("Generate"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(kh::rectUnits(5880, 1200, 1935, 735));
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);

    const QString captions[3] = {QStringLiteral("Letters Only"), QStringLiteral("Numbers Only"),
                                 QStringLiteral("Letters And Numbers")};
    const int lefts[3] = {240, 1800, 3600};
    // The last one ends where Generate begins: any wider would cover the button's corner.
    const int widths[3] = {1455, 1695, 2280};
    for (int index = 0; index < 3; ++index) {
        Option1[index] = new QRadioButton(captions[index], this);
        Option1[index]->setObjectName(QStringLiteral("Option1(%1)").arg(index));
        Option1[index]->setFont(sansSerif);
        Option1[index]->setGeometry(kh::rectUnits(lefts[index], 1680, widths[index], 375));
    }
    Option1[2]->setChecked(true);

    Label3 = makeLabel(this, "Label3", QStringLiteral("Generated Password..."),
                       kh::designFont(QStringLiteral("Arial"), 11.25, true), kh::rectUnits(240, 2280, 2895, 375));

    password = new PasswordBox(this);
    password->setObjectName(QStringLiteral("password"));
    password->setGeometry(kh::rectUnits(225, 2625, 7575, 1125));
    password->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    password->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A password has no spaces to break at: wrapping by words would lay a long
    // one out as a single line, which takes minutes for a million characters.
    password->setWordWrapMode(QTextOption::WrapAnywhere);
    password->setTabChangesFocus(true);

    percent = new QProgressBar(this);
    percent->setObjectName(QStringLiteral("percent"));
    percent->setGeometry(kh::rectUnits(240, 4065, 4965, 285));
    percent->setTextVisible(false);
    percent->hide();

    Label1 = makeLabel(this, "Label1",
                       QStringLiteral("The Kestrelholm Password Generator, written by Vellacott, makes passwords "
                                      "of any number of characters, up to a million. It is free! "
                                      "For help, click Help/About... above."),
                       kh::designFont(QStringLiteral("Arial"), 11.25), kh::rectUnits(300, 4560, 4935, 1455));
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setWordWrap(true);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(kh::rectUnits(5625, 4005, 2400, 2265));
    Image1->setPixmap(kh::svgPixmap(QStringLiteral(":/keymint/mintkey.svg"), Image1->size(), Qt::black, devicePixelRatioF()));

    // The keyboard follows the order of use: count, set, Generate, result, help.
    setTabOrder(camount, Option1[0]);
    setTabOrder(Option1[0], Option1[1]);
    setTabOrder(Option1[1], Option1[2]);
    setTabOrder(Option1[2], Command1);
    setTabOrder(Command1, password);
    setTabOrder(password, Label6);
    camount->setFocus();
}

void Form1::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(Qt::white, 2));
    for (int y : {1080, 2160, 3930})
        painter.drawLine(0, kh::px(y), width(), kh::px(y));
    // The frame around the information paragraph.
    const int top = kh::px(4485), bottom = kh::px(6090), right = kh::px(5310);
    painter.drawLine(0, top, right, top);
    painter.drawLine(0, bottom, right, bottom);
    painter.drawLine(right, top, right, bottom);
}

void Form1::Command1_Click()
{
    // A count that can never make a password is refused before anything is
    // asked or cleared, so a slip of the keyboard costs no password.
    int count = 0;
    if (refuseCount(&count))
        return;

    if (!password->document()->isEmpty()) {
        const auto answer = kh::MsgBox::show(
            this, QStringLiteral("If you continue, you will clear out your last generated password! Continue?"),
            QStringLiteral("Kestrelholm Password Generator 1.0 - Disgard previous password?"), kh::MsgBox::Question,
            kh::MsgBox::OkCancel);
        if (answer == kh::MsgBox::AnswerCancel)
            return;
        password->clear();
    }

    if (camount->text().isEmpty()) {
        kh::MsgBox::show(this, QStringLiteral("Please insert the number of characters of this password."),
                         QStringLiteral("Kestrelholm Password Cracker 1.0 - Error"), kh::MsgBox::Exclamation,
                         kh::MsgBox::Ok);
        return;
    }

    percent->show();
    amount = count;
    percent->setMaximum(amount);
    percent->setMinimum(0);
    percent->setValue(amount);
    producePassword(selectedSet());
    percent->hide();
}

bool Form1::refuseCount(int *count)
{
    const CountCheck::Verdict verdict = CountCheck::check(camount->text(), count);
    if (verdict == CountCheck::Valid || verdict == CountCheck::Empty)
        return false;
    kh::MsgBox::show(this, CountCheck::message(verdict), QStringLiteral("Kestrelholm Password Generator 1.0 - Error"),
                     kh::MsgBox::Exclamation, kh::MsgBox::Ok);
    return true;
}

PasswordGenerator::CharSet Form1::selectedSet() const
{
    for (int index = 0; index < 3; ++index) {
        if (Option1[index]->isChecked())
            return PasswordGenerator::CharSet(index);
    }
    return PasswordGenerator::LettersAndNumbers;
}

void Form1::producePassword(PasswordGenerator::CharSet set)
{
    // About a hundred bar steps: the bar moves visibly and costs next to nothing.
    const int step = qMax(1, amount / 100);
    QString text;
    text.reserve(amount);
    while (amount > 0) {
        const int now = qMin(step, amount);
        generator.append(text, now, set);
        amount -= now;
        percent->setValue(amount);
    }
    password->setPlainText(text);
}

void Form1::Label6_Click()
{
    FrmAbout about(this);
    about.exec();
}

} // namespace keymint
