#pragma once

#include <QString>

namespace kh {

// Per-user text values by application, section and key. An absent value
// reads as empty text; names compare without regard to case; values come
// back exactly as written. Each application keeps one file under the XDG
// config folder, rewritten atomically on every save.
class SettingsStore
{
public:
    static QString get(const QString &app, const QString &section, const QString &key);
    // False when the value could not be written (the store is left as it was).
    static bool save(const QString &app, const QString &section, const QString &key, const QString &value);

    // The folder that holds the settings files.
    static QString folder();
    // Points the store somewhere else (tests); an empty path restores the default.
    static void setFolder(const QString &path);
    static QString fileFor(const QString &app);
};

} // namespace kh
