#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace kh {

namespace {
QString g_override;
}

QString ProgramFolder::path()
{
    if (!g_override.isEmpty())
        return g_override;
    return QCoreApplication::applicationDirPath();
}

void ProgramFolder::setPath(const QString &path)
{
    g_override = path;
}

QString ProgramFolder::join(const QString &folder, const QString &name)
{
    QString out = folder;
    if (!out.endsWith(QLatin1Char('/')) && !out.endsWith(QLatin1Char('\\')))
        out += QLatin1Char('/');
    return out + name;
}

QString ProgramFolder::file(const QString &name)
{
    return join(path(), name);
}

} // namespace kh
