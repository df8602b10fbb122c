// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace wakesong {

// The alarm clock's persistent configuration: the week's wake times and the
// fade start level in the settings store, and the playlist in
// "playlist.sts" beside the program.
class AlarmSettings
{
public:
    static const QString app;          // "Kestrelholm Wakesong"
    static const QString playlistName; // "playlist.sts"

    // The seven day keys from Sunday: "sun", "mon", "tue", "wen", "thu", "fri", "sat".
    static const QStringList &dayKeys();
    // The names the options panel shows, in the same order ("Wensday" included).
    static const QStringList &dayNames();
    // "Wensday" -> "wen"; empty for a name that is not one of dayNames().
    static QString keyForDayName(const QString &name);

    // A day's stored text exactly as written: a time text, "0" or empty.
    static QString readDay(const QString &key);
    static bool storeDay(const QString &key, const QString &text);
    // "-2000", "0", or empty when never stored.
    static QString readFade();
    static bool storeFade(const QString &text);

    static QString playlistPath();
    // Appends each field of "playlist.sts" to *entries. On failure the
    // entries read so far stay appended and *error says why.
    static bool readPlaylist(QStringList *entries, QString *error = nullptr);
    // Why an entry cannot go into "playlist.sts" (a comma and a double quote
    // together); empty when it can.
    static QString entryRefusal(const QString &entry);
    // Replaces "playlist.sts" whole, one CR LF line per entry, in quotes when
    // it holds a comma; on failure (an entry refused as above included) the
    // old file is left as it was.
    static bool writePlaylist(const QStringList &entries, QString *error = nullptr);
};

} // namespace wakesong
