#include "Application.h"

#include "Layout.h"

#include <QApplication>

namespace kh {

namespace {
QString g_title;
}

void initApplication(QApplication &app, const QString &programName, const QString &title)
{
    app.setApplicationName(programName);
    app.setOrganizationName(QStringLiteral("Kestrelholm"));
    // Not the display name: on X11 Qt appends that to every window caption,
    // and the captions must read exactly as designed.
    g_title = title;
    installFontFallbacks();
}

QString programTitle()
{
    return g_title.isEmpty() ? QGuiApplication::applicationDisplayName() : g_title;
}

} // namespace kh
