// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace glimmerreel {

// The files of the picture folder in list order, with one selected entry:
// the next candidate to show. The folder is read once; later changes are
// not seen.
class PictureList
{
public:
    // Points the list at `folder` and selects the first entry. Hidden files
    // are left out; a folder that cannot be read gives an empty list.
    void setPath(const QString &folder);

    const QStringList &entries() const { return m_entries; }
    int listCount() const { return int(m_entries.size()); }
    int listIndex() const { return m_index; }
    void setListIndex(int index) { m_index = index; }
    QString selectedName() const;
    // The folder with a trailing separator followed by the selected name.
    QString selectedPath() const;

    // A name ending in "jpg", "bmp" or "gif": the last three characters
    // only, so "jpeg" does not count. The check at load takes them as they
    // stand; the check of the ticks lower-cases them first.
    static bool isPictureName(const QString &name, Qt::CaseSensitivity cs);

    // Selects the first entry whose suffix matches exactly; when there is
    // none the first entry stays selected.
    void findFirstPicture();
    // From the selected entry on, round the list at most once, selects the
    // first picture entry in any case of letters; false when there is none.
    bool scanToPicture();
    // Selects the next entry, or the first after the last.
    void selectNext();

private:
    QString m_apath;
    QStringList m_entries;
    int m_index = 0;
};

} // namespace glimmerreel
