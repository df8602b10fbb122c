#include "AlarmMenus.h"

#include "Artwork.h"

#include "common/widgets/TrayIcon.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace wakesong {

AlarmMenus::AlarmMenus(QWidget *window)
    : QObject(window)
{
    setObjectName(QStringLiteral("AlarmMenus"));
    auto item = [](QMenu *menu, const char *name, const QString &caption) {
        QAction *action = caption.isEmpty() ? menu->addSeparator() : menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    auto chose = [this](QAction *action, void (AlarmMenus::*signal)()) {
        connect(action, &QAction::triggered, this, signal);
    };
    Mnu = new QMenu(QStringLiteral("Right Click Menu"), window);
    Mnu->setObjectName(QStringLiteral("Mnu"));
    // Its last line is a separator, and it is drawn.
    Mnu->setSeparatorsCollapsible(false);
    shutup = item(Mnu, "shutup", QStringLiteral("Shut this thing up!!"));
    daline = item(Mnu, "daline", QString());
    chose(shutup, &AlarmMenus::shutUpChosen);
    chose(item(Mnu, "MnuShow", QStringLiteral("Show Alarm Clock")), &AlarmMenus::showChosen);
    chose(item(Mnu, "MnuFullScreen", QStringLiteral("Go to Full Screen Mode")), &AlarmMenus::fullScreenChosen);
    item(Mnu, "mnyline1", QString());
    chose(item(Mnu, "eidt", QStringLiteral("Edit Playlist")), &AlarmMenus::editChosen);
    chose(item(Mnu, "set", QStringLiteral("Options Menu")), &AlarmMenus::optionsChosen);
    item(Mnu, "mnuline2", QString());
    chose(item(Mnu, "about", QStringLiteral("About Wakesong")), &AlarmMenus::aboutChosen);
    item(Mnu, "mnuLine3", QString());
    chose(item(Mnu, "exit", QStringLiteral("Exit Wakesong")), &AlarmMenus::exitChosen);
    item(Mnu, "mxline", QString());

    mnurc = new QMenu(QStringLiteral("another right click menu"), window);
    mnurc->setObjectName(QStringLiteral("mnurc"));
    MnuExit = item(mnurc, "MnuExit", QStringLiteral("Exit Full Screen mode"));
    chose(MnuExit, &AlarmMenus::exitFullScreenChosen);
    item(mnurc, "rcline", QString());
    chose(item(mnurc, "rcchange", QStringLiteral("Show Options")), &AlarmMenus::optionsChosen);
    chose(item(mnurc, "rcedit", QStringLiteral("Edit the playlist")), &AlarmMenus::editChosen);
    item(mnurc, "rcline2", QString());
    chose(item(mnurc, "rcshowac", QStringLiteral("View alarm clock")), &AlarmMenus::showChosen);

    cSysTray1 = new kh::TrayIcon(window);
    cSysTray1->setObjectName(QStringLiteral("cSysTray1"));
    cSysTray1->setIcon(Artwork::trayIcon());
    cSysTray1->setTip(QStringLiteral("Wakesong 1.0"));
    cSysTray1->setMenu(Mnu);
    connect(cSysTray1, &kh::TrayIcon::buttonEvent, this, [this](kh::TrayIcon::Button button) {
        if (button == kh::TrayIcon::RightButton && !cSysTray1->menuPoppedByTray())
            kh::TrayIcon::popUp(Mnu);
    });
    connect(cSysTray1, &kh::TrayIcon::doubleClicked, this, &AlarmMenus::showChosen);
    // A host with no double click sends one activation per click.
    connect(cSysTray1, &kh::TrayIcon::activated, this, &AlarmMenus::showChosen);
}

void AlarmMenus::setSounding(bool sounding)
{
    shutup->setVisible(sounding);
    daline->setVisible(sounding);
}

} // namespace wakesong
