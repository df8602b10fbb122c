// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file parser: any file text, then one value set in it. The
// value set is the value read, and setting it again changes nothing.
#include "FuzzCheck.h"

#include "common/core/SettingsStore.h"

namespace {

bool isAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0x7f)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // section NUL key NUL value NUL file bytes
    const QList<QByteArray> parts = fuzz::pieces(fuzz::bytes(data, size), 4);
    const QString section = QString::fromUtf8(parts.at(0));
    const QString key = QString::fromUtf8(parts.at(1));
    const QString value = QString::fromUtf8(parts.at(2));
    const QByteArray &file = parts.at(3);

    kh::SettingsStore::valueIn(file, section, key);
    const QByteArray written = kh::SettingsStore::withValue(file, section, key, value);
    FUZZ_CHECK(kh::SettingsStore::valueIn(written, section, key) == value);
    if (isAscii(section) && isAscii(key))
        FUZZ_CHECK(kh::SettingsStore::valueIn(written, section.toUpper(), key.toLower()) == value);
    FUZZ_CHECK(kh::SettingsStore::withValue(written, section, key, value) == written);
    return 0;
}
