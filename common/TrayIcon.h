#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

class QSystemTrayIcon;

namespace kh {

// The notification-area icon: an icon, a tip, and the pointer notifications
// the programs use.
class TrayIcon : public QObject
{
    Q_OBJECT
public:
    // A press on the icon; the values are the tray control's button codes.
    enum Button { LeftButton = 1, RightButton = 2 };
    Q_ENUM(Button)

    explicit TrayIcon(QObject *parent = nullptr);
    ~TrayIcon() override;

    static bool available();

    void setIcon(const QIcon &icon);
    void setTip(const QString &tip);
    QString tip() const { return m_tip; }
    // Shows or removes the icon.
    void setInTray(bool inTray);
    bool inTray() const { return m_inTray; }

signals:
    void buttonEvent(kh::TrayIcon::Button button);
    void doubleClicked();

private:
    QSystemTrayIcon *m_icon = nullptr;
    QString m_tip;
    bool m_inTray = false;
};

} // namespace kh
