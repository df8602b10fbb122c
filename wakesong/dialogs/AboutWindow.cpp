// SPDX-License-Identifier: GPL-3.0-or-later
#include "AboutWindow.h"

#include "OptionsArt.h"

#include "common/widgets/Layout.h"
#include "common/widgets/WindowKit.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace wakesong {

namespace {

// Makes a child label at a fixed place and size. The given alignment is always combined with
// vertical centring, and the colour is set through the WindowText palette role. The parent widget
// owns the label.
QLabel *textLabel(QWidget *parent, const char *name, const QString &text, const QRect &place, const QColor &color,
                  const QFont &font, Qt::Alignment alignment)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    label->setFont(font);
    label->setAlignment(alignment | Qt::AlignVCenter);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    return label;
}

QFont sans(qreal points)
{
    return kh::designFont(QStringLiteral("MS Sans Serif"), points);
}

} // namespace

// A guarded pointer that becomes null once the window, deleted on close, is destroyed. open() then
// makes a new window instead of raising a dead one.
QPointer<AboutWindow> AboutWindow::s_open;

AboutWindow::AboutWindow(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("AboutWindow"));
    setWindowTitle(QStringLiteral("The Kestrelholm Wakesong..."));
    setWindowIcon(QIcon(QStringLiteral(":/wakesong/about-icon.svg")));
    // With this attribute, each close destroys the window and clears s_open.
    setAttribute(Qt::WA_DeleteOnClose);
    // Fixed size; every label and the button below sit at absolute coordinates within it.
    setFixedSize(485, 326);
    setFont(sans(13.5));
    kh::paintBlack(this, Qt::black);

    const Qt::Alignment right = Qt::AlignRight;
    textLabel(this, "appNameLabel", QStringLiteral("Kestrelholm Wakesong"), QRect(88, 40, 385, 33), QColor(0, 0, 128),
              sans(18), right);
    textLabel(this, "createdLabel", QStringLiteral("Kestrelholm Software Div."),
              QRect(144, 64, 337, 25), QColor(64, 64, 64), sans(13.5), right);
    textLabel(this, "versionLabel", QStringLiteral("1.0 beta Version RC4"), QRect(216, 96, 258, 25), QColor(0, 128, 0),
              sans(13.5), right);
    textLabel(this, "dateLabel", QStringLiteral("Currently Under Development"), QRect(192, 176, 273, 25),
              QColor(64, 64, 64), kh::designFont(QStringLiteral("Tahoma"), 12), right);
    textLabel(this, "codenameLabel", QStringLiteral("Codename: Brassmorning"), QRect(248, 192, 225, 25), Qt::black,
              sans(13.5), Qt::AlignLeft);
    textLabel(this, "buildLabel", QStringLiteral("Beta Build 104 - Release Canidate 4"), QRect(16, 296, 233, 17),
              QColor(128, 0, 0), sans(8.25), Qt::AlignLeft);
    textLabel(this, "authorLabel", QStringLiteral("Designed and written by K. Holm"), QRect(232, 296, 242, 17),
              Qt::white, sans(9.75), right);

    auto *ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setGeometry(368, 264, 102, 26);
    ok->setFont(kh::designFont(QStringLiteral("Tahoma"), 9.75));
    ok->setDefault(true);
    // Closing also destroys the window, because of the delete-on-close attribute set above.
    connect(ok, &QPushButton::clicked, this, &QWidget::close);

    // Centres the window on the primary screen's available area. With no screen it stays where it
    // was placed.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Creates a window only when none is open. The returned pointer is valid only until the user
// closes the window.
AboutWindow *AboutWindow::open()
{
    if (!s_open)
        s_open = new AboutWindow;
    kh::bringToFront(s_open);
    return s_open;
}

AboutWindow *AboutWindow::instance()
{
    // Null when no about window is open.
    return s_open;
}

void AboutWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The SVG is drawn over the whole window on each paint; the child labels and button are
    // painted on top of it.
    OptionsArt::render(&painter, QStringLiteral(":/wakesong/about.svg"), rect());
}

} // namespace wakesong
