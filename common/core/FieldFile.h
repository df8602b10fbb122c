// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TextDecoding.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kh {

// Reads delimited fields: a field ends at a comma or a line end (CR LF, LF
// or CR); blanks before a field are skipped; a field that starts with a
// double quote runs to the next double quote, may hold commas and line
// breaks, and loses its quotes; a blank line gives an empty field.
class FieldReader
{
public:
    // With `doubledQuotes`, "" inside a quoted field stands for one quote.
    explicit FieldReader(QString text, bool doubledQuotes = false);

    bool atEnd() const;
    QString next();

private:
    bool atLineEnd() const;
    void skipLineEnd();

    QString m_text;
    int m_pos = 0;
    bool m_doubledQuotes = false;
};

namespace FieldFile {

// Appends every field of the file at `path` to *fields. On failure, the
// fields read so far stay appended and *error says why.
bool readFields(const QString &path, QStringList *fields, QString *error = nullptr, bool doubledQuotes = false);

// Writes each line followed by CR LF, atomically. A failure keeps the old
// file and says why in *error.
bool writeLines(const QString &path, const QStringList &lines, QString *error = nullptr);

// The text as one quoted field, each double quote inside written doubled.
QString quoted(const QString &text);

// The text as a field that a reader without doubled quotes gives back
// unchanged: as it is, or in double quotes when it holds a comma or a line
// break or would lose its start. False when it needs the quotes and holds a
// double quote as well, which such a field cannot carry.
bool asField(const QString &text, QString *field);

} // namespace FieldFile

} // namespace kh
