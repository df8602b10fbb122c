/*
 * Wraps a QSystemTrayIcon child, turning its activation reasons into this class's button and
 * double-click signals, and keeps the tip and visibility it was given so they can be read back.
 */
#include "TrayIcon.h"

#include <QSystemTrayIcon>

namespace kh {

TrayIcon::TrayIcon(QObject *parent)
    : QObject(parent)
    , m_icon(new QSystemTrayIcon(this))
{
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        switch (reason) {
        // Trigger becomes LeftButton and Context becomes RightButton; any other reason, such as a
        // middle click, emits nothing.
        case QSystemTrayIcon::Trigger: emit buttonEvent(LeftButton); break;
        case QSystemTrayIcon::Context: emit buttonEvent(RightButton); break;
        case QSystemTrayIcon::DoubleClick: emit doubleClicked(); break;
        default: break;
        }
    });
}

TrayIcon::~TrayIcon() = default;

bool TrayIcon::available()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::setIcon(const QIcon &icon)
{
    m_icon->setIcon(icon);
}

void TrayIcon::setTip(const QString &tip)
{
    m_tip = tip;
    m_icon->setToolTip(tip);
}

void TrayIcon::setInTray(bool inTray)
{
    m_inTray = inTray;
    m_icon->setVisible(inTray);
}

} // namespace kh
