// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsStore.h"

#include "SafeFile.h"
#include "TextDecoding.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

#include <vector>

namespace kh {

namespace {

QString g_folder;

struct Entry {
    QString key;
    QString value;
};
struct Section {
    QString name;
    std::vector<Entry> entries;
};

// Backslash escapes keep line breaks, and "=" or "]" in names, from breaking
// the line structure; everything else, blanks included, is stored verbatim.
QString escape(const QString &text, bool isName)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else if (isName && (c == QLatin1Char('=') || c == QLatin1Char(']') || c == QLatin1Char('[')))
            out += QStringLiteral("\\x%1;").arg(c.unicode(), 0, 16);
        else
            out += c;
    }
    return out;
}

QString unescape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\\') || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        const QChar n = text.at(++i);
        if (n == QLatin1Char('n')) {
            out += QLatin1Char('\n');
        } else if (n == QLatin1Char('r')) {
            out += QLatin1Char('\r');
        } else if (n == QLatin1Char('x')) {
            const int end = text.indexOf(QLatin1Char(';'), i);
            bool ok = false;
            const uint code = end > i ? QStringView(text).mid(i + 1, end - i - 1).toUInt(&ok, 16) : 0;
            if (ok) {
                out += QChar(char16_t(code));
                i = end;
            } else {
                out += n;
            }
        } else {
            out += n;
        }
    }
    return out;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

Section *findSection(std::vector<Section> &sections, const QString &name)
{
    for (Section &s : sections) {
        if (sameName(s.name, name))
            return &s;
    }
    return nullptr;
}

void setValue(Section &section, const QString &key, const QString &value)
{
    for (Entry &e : section.entries) {
        if (sameName(e.key, key)) {
            e.value = value;
            return;
        }
    }
    section.entries.push_back({key, value});
}

// Sections and keys that differ only in case are one: a file that holds them
// twice (a hand edit, another tool) is merged here, the later value winning,
// so the next write leaves one of each.
// Each line is decoded on its own: a value typed in on the old desktop
// (Windows-1252) keeps its characters beside values this store wrote in UTF-8,
// and the next save writes them all back as UTF-8.
std::vector<Section> parse(const QByteArray &bytes)
{
    std::vector<Section> sections;
    Section *current = nullptr;
    const QList<QByteArray> lines = bytes.split('\n');
    for (const QByteArray &lineBytes : lines) {
        QString line = decodeText(lineBytes);
        // Line ends of a file edited on the old desktop.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')) && line.size() >= 2) {
            const QString name = unescape(line.mid(1, line.size() - 2));
            current = findSection(sections, name);
            if (!current) {
                sections.push_back({name, {}});
                current = &sections.back();
            }
            continue;
        }
        int eq = -1;
        for (int i = 0; i < line.size(); ++i) {
            if (line.at(i) == QLatin1Char('\\')) {
                ++i;
            } else if (line.at(i) == QLatin1Char('=')) {
                eq = i;
                break;
            }
        }
        if (eq < 0 || !current)
            continue;
        setValue(*current, unescape(line.left(eq)), unescape(line.mid(eq + 1)));
    }
    return sections;
}

// A missing or unreadable file reads as an empty store, like a store that
// was never written.
std::vector<Section> load(const QString &path)
{
    QByteArray bytes;
    if (!readWholeFile(path, &bytes))
        return {};
    return parse(bytes);
}

QString lookup(const std::vector<Section> &sections, const QString &section, const QString &key)
{
    for (const Section &s : sections) {
        if (!sameName(s.name, section))
            continue;
        for (const Entry &e : s.entries) {
            if (sameName(e.key, key))
                return e.value;
        }
    }
    return QString();
}

void store(std::vector<Section> &sections, const QString &section, const QString &key, const QString &value)
{
    Section *target = findSection(sections, section);
    if (!target) {
        sections.push_back({section, {}});
        target = &sections.back();
    }
    setValue(*target, key, value);
}

QByteArray serialise(const std::vector<Section> &sections)
{
    QString text;
    for (const Section &s : sections) {
        text += QLatin1Char('[') + escape(s.name, true) + QLatin1String("]\n");
        for (const Entry &e : s.entries)
            text += escape(e.key, true) + QLatin1Char('=') + escape(e.value, false) + QLatin1Char('\n');
    }
    return text.toUtf8();
}

} // namespace

QString SettingsStore::folder()
{
    if (!g_folder.isEmpty())
        return g_folder;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/kestrelholm");
}

void SettingsStore::setFolder(const QString &path)
{
    g_folder = path;
}

QString SettingsStore::fileFor(const QString &app)
{
    return folder() + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(app.toLower())) + QStringLiteral(".ini");
}

QString SettingsStore::get(const QString &app, const QString &section, const QString &key)
{
    return lookup(load(fileFor(app)), section, key);
}

bool SettingsStore::save(const QString &app, const QString &section, const QString &key, const QString &value)
{
    if (!QDir().mkpath(folder()))
        return false;
    const QString path = fileFor(app);
    // Two programs of the suite may write the same file at once: the file is
    // read again under the lock, so neither loses the other's change.
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(kLockStaleMsecs);
    if (!lock.tryLock(kLockWaitMsecs))
        return false;
    std::vector<Section> sections = load(path);
    store(sections, section, key, value);
    return writeFileAtomically(path, serialise(sections));
}

QString SettingsStore::valueIn(const QByteArray &fileBytes, const QString &section, const QString &key)
{
    return lookup(parse(fileBytes), section, key);
}

QByteArray SettingsStore::withValue(const QByteArray &fileBytes, const QString &section, const QString &key,
                                    const QString &value)
{
    std::vector<Section> sections = parse(fileBytes);
    store(sections, section, key, value);
    return serialise(sections);
}

} // namespace kh
