// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace glimmerreel {

// Where the setup window leaves the folder and the seconds for the show.
namespace SaverSettings {

inline const QString kApp = QStringLiteral("Kestrelholm Software");
inline const QString kSection = QStringLiteral("Slide Show Screen Saver");
inline const QString kPathKey = QStringLiteral("Path");
inline const QString kIntervalKey = QStringLiteral("Interval");

constexpr int kDefaultSeconds = 10;
constexpr int kMaxSeconds = 60;

QString path();
QString intervalText();
// Seconds between pictures: a stored whole number from 1 to 60, otherwise 10.
int intervalSeconds(const QString &text);
// Stores the folder, then the seconds, exactly as given; false when either failed.
bool save(const QString &path, const QString &interval);

} // namespace SaverSettings
} // namespace glimmerreel
