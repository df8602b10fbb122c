// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureList.h"

#include <QDir>

namespace glimmerreel {

void PictureList::setPath(const QString &folder)
{
    m_apath = folder;
    // The trailing separator lets selectedPath append a name directly.
    if (!m_apath.endsWith(QLatin1Char('/')))
        m_apath += QLatin1Char('/');
    // QDir::Files without Hidden leaves hidden files out, and the names are sorted ignoring case.
    m_entries = folder.isEmpty()
        ? QStringList()
        : QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    m_index = 0;
}

QString PictureList::selectedName() const
{
    // An index out of range gives an empty name, so selectedPath is then just the folder.
    return m_index >= 0 && m_index < listCount() ? m_entries.at(m_index) : QString();
}

QString PictureList::selectedPath() const
{
    return m_apath + selectedName();
}

bool PictureList::isPictureName(const QString &name, Qt::CaseSensitivity cs)
{
    // right(3) of a shorter name is the whole name; "a.JPG" matches only when case is ignored.
    const QString suffix = name.right(3);
    for (const char *picture : {"jpg", "bmp", "gif"}) {
        if (suffix.compare(QLatin1String(picture), cs) == 0)
            return true;
    }
    return false;
}

void PictureList::findFirstPicture()
{
    for (int i = 0; i < listCount(); ++i) {
        if (isPictureName(m_entries.at(i), Qt::CaseSensitive)) {
            m_index = i;
            return;
        }
    }
    // When no exact match is found, the first entry is selected.
    m_index = 0;
}

bool PictureList::scanToPicture()
{
    // At most listCount steps, so each entry is checked once; an empty list gives false at once.
    for (int step = 0; step < listCount(); ++step) {
        if (isPictureName(selectedName(), Qt::CaseInsensitive))
            return true;
        selectNext();
    }
    return false;
}

void PictureList::selectNext()
{
    // Wraps to the start: with three entries, index 2 becomes 0.
    m_index = m_index + 1 < listCount() ? m_index + 1 : 0;
}

} // namespace glimmerreel
