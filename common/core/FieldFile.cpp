// SPDX-License-Identifier: GPL-3.0-or-later
#include "FieldFile.h"

#include "SafeFile.h"

namespace kh {

namespace {

bool isBlank(QChar c)
{
    // Only space and tab count as blanks; other whitespace stays inside a field.
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

} // namespace

FieldReader::FieldReader(QString text, bool doubledQuotes)
    : m_text(std::move(text))
    , m_doubledQuotes(doubledQuotes)
{
    // A byte-order mark is skipped once, and only at the very start of the text.
    if (m_text.startsWith(QChar(0xFEFF)))
        m_pos = 1;
}

bool FieldReader::atEnd() const
{
    return m_pos >= m_text.size();
}

bool FieldReader::atLineEnd() const
{
    // False at the end of the text, so the field loops stop there through their own size checks.
    return m_pos < m_text.size() && (m_text.at(m_pos) == QLatin1Char('\r') || m_text.at(m_pos) == QLatin1Char('\n'));
}

void FieldReader::skipLineEnd()
{
    // CR followed by LF is taken as one line end; a lone CR or a lone LF is one line end too.
    if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('\r'))
        ++m_pos;
    if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('\n'))
        ++m_pos;
}

QString FieldReader::next()
{
    const int size = m_text.size();
    // Only leading blanks are skipped; an unquoted field keeps its trailing blanks.
    while (m_pos < size && isBlank(m_text.at(m_pos)))
        ++m_pos;

    QString field;
    if (m_pos < size && m_text.at(m_pos) == QLatin1Char('"')) {
        ++m_pos;
        // A quote with no closing quote runs to the end of the text. Without doubledQuotes, "a""b"
        // gives a, and the rest up to the comma is dropped; with it, the same field gives a"b.
        while (m_pos < size) {
            const QChar c = m_text.at(m_pos++);
            if (c != QLatin1Char('"')) {
                field += c;
            } else if (m_doubledQuotes && m_pos < size && m_text.at(m_pos) == QLatin1Char('"')) {
                field += c;
                ++m_pos;
            } else {
                break;
            }
        }
        // Whatever stands between the closing quote and the delimiter is dropped.
        while (m_pos < size && m_text.at(m_pos) != QLatin1Char(',') && !atLineEnd())
            ++m_pos;
    } else {
        const int start = m_pos;
        while (m_pos < size && m_text.at(m_pos) != QLatin1Char(',') && !atLineEnd())
            ++m_pos;
        // The field is the raw text up to the comma or line end.
        field = m_text.mid(start, m_pos - start);
    }

    // Exactly one delimiter is used up, a comma or one line end, so "a,\n" yields "a" and then an
    // empty field.
    if (m_pos < size && m_text.at(m_pos) == QLatin1Char(','))
        ++m_pos;
    else
        skipLineEnd();
    return field;
}

namespace FieldFile {

bool readFields(const QString &path, QStringList *fields, QString *error, bool doubledQuotes)
{
    QByteArray bytes;
    // When the file cannot be read, nothing is appended.
    if (!readWholeFile(path, &bytes, error))
        return false;
    FieldReader reader(decodeText(bytes), doubledQuotes);
    // Fields from all lines land in one flat list; where lines ended is not kept.
    while (!reader.atEnd())
        fields->append(reader.next());
    return true;
}

bool writeLines(const QString &path, const QStringList &lines, QString *error)
{
    QByteArray bytes;
    // Readers take a U+FEFF at the very start for a byte-order mark and drop
    // it: a first line that starts with one keeps it behind a mark of its own.
    if (!lines.isEmpty() && lines.first().startsWith(QChar(0xFEFF)))
        bytes += "\xEF\xBB\xBF";
    for (const QString &line : lines) {
        bytes += line.toUtf8();
        // Every line, the last included, ends with CR LF; an empty list writes an empty file.
        bytes += "\r\n";
    }
    return writeFileAtomically(path, bytes, error);
}

QString quoted(const QString &text)
{
    QString out = text;
    // say "hi" becomes "say ""hi""" with its outer quotes.
    out.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

bool asField(const QString &text, QString *field)
{
    // Quotes are needed for a comma or line break, or for a first character the reader would drop
    // or misread: a blank (skipped), a quote (taken as opening) or U+FEFF (taken as a mark).
    const bool needsQuotes = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('\n'))
        || text.contains(QLatin1Char('\r'))
        || (!text.isEmpty() && (isBlank(text.front()) || text.front() == QLatin1Char('"') || text.front() == QChar(0xFEFF)));
    if (!needsQuotes) {
        *field = text;
        return true;
    }
    // Such a reader would end the field at the inner quote, so the text cannot be carried.
    if (text.contains(QLatin1Char('"')))
        return false;
    *field = QLatin1Char('"') + text + QLatin1Char('"');
    return true;
}

} // namespace FieldFile

} // namespace kh
