#pragma once

#include <QString>

namespace kh {

// The folder that holds the running program, where the programs keep their
// plain files. Tests point it at a temporary folder.
class ProgramFolder
{
public:
    static QString path();
    static void setPath(const QString &path); // empty restores the real folder

    // `folder` plus a separator when it lacks one (never doubled, as in "/"),
    // plus `name`.
    static QString join(const QString &folder, const QString &name);
    // join(path(), name)
    static QString file(const QString &name);
};

} // namespace kh
