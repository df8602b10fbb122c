// SPDX-License-Identifier: GPL-3.0-or-later
#include "AboutWindow.h"

#include "Colours.h"

#include "common/widgets/DesignLabel.h"
#include "common/widgets/Layout.h"
#include "common/widgets/WindowKit.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>

namespace keymint {

namespace {

// The y of the white line paintEvent draws, in the same design units as kh::rectUnits. It falls
// between the date label, which ends at 3660 + 285 = 3945, and the text box, which starts at 4050.
constexpr int kSeparator = 3990;

// Every text label of this window wraps its words and takes the given colour. Unless told
// otherwise, it sits against the top right of its rectangle.
QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, const QFont &font,
                  const QRect &place, const QColor &colour, Qt::Alignment alignment = Qt::AlignRight | Qt::AlignTop)
{
    QLabel *label = kh::designLabel(parent, QLatin1String(name), text, font, place, alignment);
    label->setWordWrap(true);
    kh::setTextColour(label, colour);
    return label;
}

} // namespace

// The flags give a title bar with only a system menu and a close button, and a thin dialog frame
// on Windows; setFixedSize below keeps the size fixed everywhere.
AboutWindow::AboutWindow(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("AboutWindow"));
    setWindowTitle(QStringLiteral("About Vellacott's Kestrelholm Password Generator 1.0"));
    setFixedSize(kh::sizeUnits(7470, 6315));
    dressWindow(this);
    createControls();

    // Centred on the parent's screen, or on the primary screen when there is no parent; if neither
    // gives a screen, the window stays where the system puts it.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        QRect place(QPoint(0, 0), size());
        place.moveCenter(screen->availableGeometry().center());
        move(place.topLeft());
    }
}

void AboutWindow::createControls()
{
    pictureLabel = new QLabel(this);
    pictureLabel->setObjectName(QStringLiteral("pictureLabel"));
    pictureLabel->setGeometry(kh::rectUnits(60, 60, 3600, 3555));
    // The picture is drawn from the SVG at the label's own size and the window's device pixel
    // ratio, so it stays sharp on high-density screens.
    pictureLabel->setPixmap(kh::svgPixmap(QStringLiteral(":/keymint/padlock.svg"), pictureLabel->size(), Qt::black, devicePixelRatioF()));

    appNameLabel = makeLabel(this, "appNameLabel", QStringLiteral("Kestrelholm Password Generator"),
                           kh::designFont(QStringLiteral("Arial"), 20.25, true), kh::rectUnits(3780, 180, 3570, 1335),
                           Qt::white);
    createdLabel = makeLabel(this, "createdLabel", QStringLiteral("Created by Vellacott"),
                           kh::designFont(QStringLiteral("Arial"), 12, false, true),
                           kh::rectUnits(3780, 1620, 3570, 360), grey());
    webLabel = makeLabel(this, "webLabel", QStringLiteral("http://www.kestrelholm.example"),
                       kh::designFont(QStringLiteral("MS Sans Serif"), 9.75), kh::rectUnits(3780, 2280, 3570, 300),
                       lightBlue());
    mailLabel = makeLabel(this, "mailLabel", QStringLiteral("vellacott@kestrelholm.example"),
                       kh::designFont(QStringLiteral("MS Sans Serif"), 9.75), kh::rectUnits(3780, 2640, 3570, 300),
                       lightRed());
    // A disabled label keeps its colour for every colour group: it is shown, only not active.
    QPalette disabled = mailLabel->palette();
    disabled.setColor(QPalette::Disabled, QPalette::WindowText, lightRed());
    mailLabel->setPalette(disabled);
    mailLabel->setEnabled(false);

    // Spans the window's width under the picture and the names, centred.
    dateLabel = makeLabel(this, "dateLabel", QStringLiteral("Version 1.0, created December 2026"),
                        kh::designFont(QStringLiteral("MS Sans Serif"), 9.75), kh::rectUnits(60, 3660, 7350, 285),
                        Qt::white, Qt::AlignHCenter | Qt::AlignTop);

    aboutText = new QTextEdit(this);
    aboutText->setObjectName(QStringLiteral("aboutText"));
    aboutText->setGeometry(kh::rectUnits(120, 4050, 7215, 1815));
    aboutText->setReadOnly(true);
    aboutText->setFont(kh::designFont(QStringLiteral("MS Sans Serif"), 10));
    aboutText->setPlainText(QStringLiteral(
        "Keymint makes random passwords. Type the number of characters you want into "
        "\"How Many Characters:\", choose Letters Only, Numbers Only or Letters And Numbers, "
        "and press Generate; copy the password from the box. This program is free: you may "
        "pass it on to anyone. It comes with no guarantee of any kind, and its author takes "
        "no liability for any loss that comes from its use."));
    // Selecting all first makes setAlignment centre every paragraph, not only the one under the
    // cursor. The cursor is then put back at the start, so nothing is left selected and the text
    // shows from its top.
    aboutText->selectAll();
    aboutText->setAlignment(Qt::AlignHCenter);
    QTextCursor start = aboutText->textCursor();
    start.movePosition(QTextCursor::Start);
    aboutText->setTextCursor(start);

    okButton = new QPushButton(QStringLiteral("Thank's Vellacott!"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setGeometry(kh::rectUnits(5355, 5925, 1995, 330));
    // As the default button, OK is pressed by Enter anywhere in the dialog.
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &AboutWindow::okClicked);
}

void AboutWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawLine(0, kh::px(kSeparator), width(), kh::px(kSeparator));
}

// Closing ends the exec() that PasswordWindow::aboutClicked runs.
void AboutWindow::okClicked()
{
    close();
}

} // namespace keymint
