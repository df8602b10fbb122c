// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace jotterly {

// "Notes.sts": the whole note as one quoted field followed by CR LF, line
// breaks inside the quotes as CR LF. A quote in the note is written doubled
// so it comes back as typed; notes without quotes keep the old format.
class NoteFile
{
public:
    enum Status { Read, Missing, Empty, Unreadable };

    struct Content {
        Status status = Missing;
        QString text;  // line breaks as "\n", as the text box holds them
        QString error; // why an unreadable file could not be read
    };

    // The file the note is written to, and read from once it is there.
    static QString path();
    // The file the note is read from: path(), or the note left beside a
    // program in a folder that takes no files until the first save.
    static QString pathToRead();

    static Content read(const QString &path);
    // Atomic: on failure the old file stays and *error says why.
    static bool write(const QString &path, const QString &text, QString *error = nullptr);

    // The note is the first quoted field of the file's text.
    static QString noteFromFileText(const QString &fileText);
};

} // namespace jotterly
