// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings.h"

#include "common/core/SettingsStore.h"

namespace jotterly {

namespace Settings {

namespace {
// Every key the program reads or writes sits under this application and section. get and save only
// add these two names to the call into kh::SettingsStore.
const QString kApp = QStringLiteral("Kestrelholm");
const QString kSection = QStringLiteral("Jotterly");
} // namespace

QString get(const QString &key)
{
    return kh::SettingsStore::get(kApp, kSection, key);
}

bool save(const QString &key, const QString &value)
{
    return kh::SettingsStore::save(kApp, kSection, key, value);
}

} // namespace Settings

} // namespace jotterly
