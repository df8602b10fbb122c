/*
 * Keeps each application's settings as a small sectioned text file. Every get loads and parses the
 * whole file, and every save loads it, changes or appends one entry and rewrites the whole file
 * atomically. Lines are "[section]" headers followed by "key=value" lines, with names escaped so
 * that neither kind of line splits wrongly; unescape reverses escape on reading. Section and key
 * names compare without regard to case.
 */
#include "SettingsStore.h"

#include "SafeFile.h"

#include <QDir>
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
    // Backslashes are doubled and line breaks become "\n" and "\r"; in names, "=", "[" and "]"
    // become hex codes such as "\x3d;" for "=". A key therefore never holds a raw "=", and the
    // first unescaped "=" in a line always ends the key.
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
        // A backslash at the very end of the text has nothing to escape and is kept as it stands.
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
            // Reads the hex digits between "x" and the next ";". With no ";" or no valid digits,
            // only the "x" is kept, and the characters after it are read as plain text.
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

// A missing or unreadable file reads as an empty store, like a store that
// was never written.
std::vector<Section> load(const QString &path)
{
    std::vector<Section> sections;
    QByteArray bytes;
    if (!readWholeFile(path, &bytes))
        return sections;
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            sections.push_back({unescape(line.mid(1, line.size() - 2)), {}});
            continue;
        }
        int eq = -1;
        for (int i = 0; i < line.size(); ++i) {
            if (line.at(i) == QLatin1Char('\\')) {
                // Skips the character after a backslash, so an escaped "=" in a key is not taken
                // for the separator.
                ++i;
            } else if (line.at(i) == QLatin1Char('=')) {
                eq = i;
                break;
            }
        }
        // Lines without "=" and entries that come before the first header are dropped.
        if (eq < 0 || sections.empty())
            continue;
        sections.back().entries.push_back({unescape(line.left(eq)), unescape(line.mid(eq + 1))});
    }
    return sections;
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
    // The application name is lowered and percent-encoded, so "My App" and "my app" share the file
    // "my%20app.ini".
    return folder() + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(app.toLower())) + QStringLiteral(".ini");
}

QString SettingsStore::get(const QString &app, const QString &section, const QString &key)
{
    for (const Section &s : load(fileFor(app))) {
        if (!sameName(s.name, section))
            continue;
        for (const Entry &e : s.entries) {
            if (sameName(e.key, key))
                return e.value;
        }
    }
    return QString();
}

bool SettingsStore::save(const QString &app, const QString &section, const QString &key, const QString &value)
{
    const QString path = fileFor(app);
    std::vector<Section> sections = load(path);
    Section *target = nullptr;
    // When several sections share the name, the last one is changed, and every key in it that
    // matches takes the new value.
    for (Section &s : sections) {
        if (sameName(s.name, section))
            target = &s;
    }
    if (!target) {
        sections.push_back({section, {}});
        target = &sections.back();
    }
    bool found = false;
    for (Entry &e : target->entries) {
        if (sameName(e.key, key)) {
            e.value = value;
            found = true;
        }
    }
    if (!found)
        target->entries.push_back({key, value});
    // The folder is made first; if that fails, nothing is written and the file stays as it was.
    if (!QDir().mkpath(folder()))
        return false;
    return writeFileAtomically(path, serialise(sections));
}

} // namespace kh
