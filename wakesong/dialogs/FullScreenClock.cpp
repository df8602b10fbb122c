// SPDX-License-Identifier: GPL-3.0-or-later
#include "FullScreenClock.h"

#include "MainWindowLink.h"

#include "wakesong/engine/AlarmEngine.h"

#include "common/audio/AttenuationPlayer.h"
#include "common/widgets/Layout.h"
#include "common/widgets/WindowKit.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

namespace wakesong {

QPointer<FullScreenClock> FullScreenClock::s_open;

FullScreenClock::FullScreenClock(MainWindowLink *mainWindow)
    : QWidget(mainWindow->mainWindow(), Qt::Window | Qt::FramelessWindowHint | Qt::Tool)
    , m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("FullScreenClock"));
    setWindowTitle(QStringLiteral("Full Screen Clock."));
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);

    clockLabel = new QLabel(QStringLiteral("12:00:00 PM"), this);
    clockLabel->setObjectName(QStringLiteral("clockLabel"));
    clockLabel->setFont(kh::designFont(QStringLiteral("Verdana"), 54.75, true));

    flashTimer = new QTimer(this);
    flashTimer->setObjectName(QStringLiteral("flashTimer"));
    flashTimer->setInterval(500);
    connect(flashTimer, &QTimer::timeout, this, &FullScreenClock::tick);

    // Load.
    setInverted(false);
    const QScreen *screen = QGuiApplication::primaryScreen();
    setGeometry(screen ? screen->geometry() : QRect(0, 0, 800, 600));
    // Asked of the window system too: a Wayland compositor places and sizes
    // windows itself and would tile a plain one among the others, and docks
    // and bars keep out of a full-screen window's way on X11 as well.
    setWindowState(windowState() | Qt::WindowFullScreen);
    clockLabel->setText(m_mainWindow->clockText());
    clockLabel->adjustSize();
    // Slightly above the middle; later, longer texts grow to the right.
    clockLabel->move((width() - clockLabel->width()) / 2, height() / 2 - clockLabel->height() / 2 - kh::px(400));

    // The copy also follows each new second of the main clock at once, so
    // the big clock never lags the small one by half a second.
    // After the main window has shown the new second.
    connect(m_mainWindow->alarmEngine(), &AlarmEngine::ticked, this, &FullScreenClock::copyClock);
    flashTimer->start();
    s_open = this;
}

FullScreenClock *FullScreenClock::open(MainWindowLink *mainWindow)
{
    if (!s_open)
        new FullScreenClock(mainWindow);
    kh::bringToFront(s_open);
    return s_open;
}

void FullScreenClock::unload()
{
    if (s_open)
        s_open->close();
}

FullScreenClock *FullScreenClock::instance()
{
    return s_open;
}

void FullScreenClock::copyClock()
{
    clockLabel->setText(m_mainWindow->clockText());
    clockLabel->adjustSize();
}

void FullScreenClock::tick()
{
    copyClock();
    // An alarm that plays no sound flashes all the same: it is to be seen.
    if (m_mainWindow->player()->playState() != kh::MediaEngine::Playing && !m_mainWindow->alarmEngine()->soundless())
        return;
    setInverted(!m_inverted);
}

void FullScreenClock::setInverted(bool inverted)
{
    m_inverted = inverted;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, inverted ? Qt::white : Qt::black);
    pal.setColor(QPalette::WindowText, inverted ? Qt::black : Qt::white);
    setPalette(pal);
}

void FullScreenClock::mousePressEvent(QMouseEvent *event)
{
    // Presses on the time text reach here too (a label ignores them); only
    // the background opens the menu.
    if (event->button() == Qt::RightButton && childAt(event->position().toPoint()) != clockLabel)
        m_mainWindow->fullScreenMenu()->popup(event->globalPosition().toPoint());
    QWidget::mousePressEvent(event);
}

void FullScreenClock::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu key reaches the same menu, so the clock can be left without
    // a mouse; right clicks were answered on the press already.
    if (event->reason() == QContextMenuEvent::Keyboard)
        popUpFromKeyboard();
}

void FullScreenClock::keyPressEvent(QKeyEvent *event)
{
    // On X11 the menu key also arrives as a context menu request, and the
    // menu is up by now; Qt's Wayland platform sends the key alone.
    if (event->key() == Qt::Key_Menu) {
        popUpFromKeyboard();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FullScreenClock::popUpFromKeyboard()
{
    QMenu *menu = m_mainWindow->fullScreenMenu();
    if (!menu->isVisible())
        menu->popup(mapToGlobal(rect().center()));
}

} // namespace wakesong
