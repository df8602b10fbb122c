#pragma once

#include <QString>

class QApplication;

namespace kh {

// Common start-up of every program: names, font fallbacks, the title that
// message boxes show when they name none.
void initApplication(QApplication &app, const QString &programName, const QString &title);

// The program's title: the one given to initApplication, else the
// application display name.
QString programTitle();

} // namespace kh
