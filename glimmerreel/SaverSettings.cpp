// SPDX-License-Identifier: GPL-3.0-or-later
#include "SaverSettings.h"

#include "common/core/SettingsStore.h"

namespace glimmerreel {
namespace SaverSettings {

// The stored text comes back unchanged; nothing here checks that the folder still exists.
QString path()
{
    return kh::SettingsStore::get(kApp, kSection, kPathKey);
}

QString intervalText()
{
    return kh::SettingsStore::get(kApp, kSection, kIntervalKey);
}

int intervalSeconds(const QString &text)
{
    bool whole = false;
    // Base 10 on the trimmed text: " 15 " gives 15, while "abc", "", "0" and "61" all fall back to
    // kDefaultSeconds, 10.
    const int seconds = text.trimmed().toInt(&whole, 10);
    if (!whole || seconds < 1 || seconds > kMaxSeconds)
        return kDefaultSeconds;
    return seconds;
}

bool save(const QString &path, const QString &interval)
{
    // Because of &&, a failed folder save means the seconds are never written.
    return kh::SettingsStore::save(kApp, kSection, kPathKey, path)
        && kh::SettingsStore::save(kApp, kSection, kIntervalKey, interval);
}

} // namespace SaverSettings
} // namespace glimmerreel
