#include "Application.h"

#include "Layout.h"

#include <QApplication>

namespace kh {

void initApplication(QApplication &app, const QString &programName, const QString &displayName)
{
    app.setApplicationName(programName);
    app.setApplicationDisplayName(displayName);
    app.setOrganizationName(QStringLiteral("Kestrelholm"));
    installFontFallbacks();
}

} // namespace kh
