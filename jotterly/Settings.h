// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace jotterly {

// The note's place and size in the settings store: application
// "Kestrelholm", section "Jotterly", values in units of 1/1440 inch.
namespace Settings {

QString get(const QString &key);
bool save(const QString &key, const QString &value);

} // namespace Settings

} // namespace jotterly
