// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopIdentity.h"

#include <QGuiApplication>
#include <QIcon>

namespace kh {

void DesktopIdentity::apply(const QString &desktopId)
{
    QGuiApplication::setDesktopFileName(desktopId);
    const QIcon builtIn(QStringLiteral(":/kh-icons/%1.svg").arg(desktopId));
    // The application-wide icon is the default of every window, dialogs included.
    QGuiApplication::setWindowIcon(QIcon::fromTheme(desktopId, builtIn));
}

} // namespace kh
