// SPDX-License-Identifier: GPL-3.0-or-later
#include "AlarmSettings.h"

#include "common/core/FieldFile.h"
#include "common/core/ProgramFolder.h"
#include "common/core/SettingsStore.h"

namespace wakesong {

namespace {
// The day keys are read under "settings" and written under "Settings"; the
// store's case-insensitive names make both the same section.
const QString kWriteSection = QStringLiteral("Settings");
// The fade level below lives in the write section, so readFade() and storeFade() use the same
// spelling for both directions.
const QString kReadDaySection = QStringLiteral("settings");
const QString kFadeKey = QStringLiteral("Fadein");
} // namespace

// Passed as the first argument of every SettingsStore call here, so the days and the fade are all
// kept under this one name.
const QString AlarmSettings::app = QStringLiteral("Kestrelholm Wakesong");
const QString AlarmSettings::playlistName = QStringLiteral("playlist.sts");

const QStringList &AlarmSettings::dayKeys()
{
    // Built once on the first call; the returned reference stays valid for the rest of the run.
    // Index i is weekday i + 1, Sunday first, so WeekTable can pick a day's key with at(weekday -
    // 1).
    static const QStringList keys{QStringLiteral("sun"), QStringLiteral("mon"), QStringLiteral("tue"),
                                  QStringLiteral("wen"), QStringLiteral("thu"), QStringLiteral("fri"),
                                  QStringLiteral("sat")};
    return keys;
}

const QStringList &AlarmSettings::dayNames()
{
    // Kept in the same order as dayKeys(), so a name's index picks its key.
    static const QStringList names{QStringLiteral("Sunday"),   QStringLiteral("Monday"),
                                   QStringLiteral("Tuesday"),  QStringLiteral("Wensday"),
                                   QStringLiteral("Thursday"), QStringLiteral("Friday"),
                                   QStringLiteral("Saturday")};
    return names;
}

QString AlarmSettings::keyForDayName(const QString &name)
{
    // indexOf is an exact match: "Wensday" is at index 3 and gives "wen", while "Wednesday" gives
    // -1 and so an empty key.
    const int i = dayNames().indexOf(name);
    return i < 0 ? QString() : dayKeys().at(i);
}

QString AlarmSettings::readDay(const QString &key)
{
    return kh::SettingsStore::get(app, kReadDaySection, key);
}

// The store's result is passed back so that a failed write can be reported, as WeekTable::apply()
// does with dayNotSaved.
bool AlarmSettings::storeDay(const QString &key, const QString &text)
{
    return kh::SettingsStore::save(app, kWriteSection, key, text);
}

QString AlarmSettings::readFade()
{
    return kh::SettingsStore::get(app, kWriteSection, kFadeKey);
}

bool AlarmSettings::storeFade(const QString &text)
{
    return kh::SettingsStore::save(app, kWriteSection, kFadeKey, text);
}

QString AlarmSettings::playlistPath()
{
    // Writing goes to this path, while readPlaylist() asks ProgramFolder::fileToRead() for the
    // file it reads.
    return kh::ProgramFolder::file(playlistName);
}

bool AlarmSettings::readPlaylist(QStringList *entries, QString *error)
{
    return kh::FieldFile::readFields(kh::ProgramFolder::fileToRead(playlistName), entries, error);
}

QString AlarmSettings::entryRefusal(const QString &entry)
{
    // Only asField's verdict matters here; the converted field is thrown away.
    QString field;
    if (kh::FieldFile::asField(entry, &field))
        return QString();
    return QStringLiteral("The song \"%1\" cannot be added: its name holds both a comma and a double quote, "
                          "and the playlist file cannot keep such a name in one piece.")
        .arg(entry);
}

bool AlarmSettings::writePlaylist(const QStringList &entries, QString *error)
{
    // A name with a comma goes in quotes, which the reader takes as one entry.
    QStringList lines;
    // Every entry is converted before anything is written, so a single refused entry returns early
    // and leaves the old file as it was.
    for (const QString &entry : entries) {
        QString field;
        if (!kh::FieldFile::asField(entry, &field)) {
            // The error pointer is optional; with none given, the refusal is only reported through
            // the false result.
            if (error)
                *error = entryRefusal(entry);
            return false;
        }
        lines << field;
    }
    // Reached only when every entry has converted, with the lines in playlist order.
    return kh::FieldFile::writeLines(playlistPath(), lines, error);
}

} // namespace wakesong
