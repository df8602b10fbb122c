#pragma once

#include <QString>

class QApplication;

namespace kh {

// Common start-up of every program: names, font fallbacks.
void initApplication(QApplication &app, const QString &programName, const QString &displayName);


} // namespace kh
