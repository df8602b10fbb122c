// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QListWidget>

namespace glimmerreel {

// A folder list: the chosen folder's ancestors from the top of its volume
// down, indented, followed by its subfolders. Activating an entry (double
// click or Enter) opens that folder.
class FolderList : public QListWidget
{
    Q_OBJECT
public:
    explicit FolderList(QWidget *parent = nullptr);

    QString path() const { return m_path; }
    // False, with the list left as it was, when `folder` cannot be read.
    bool setPath(const QString &folder);

    static bool isReadableFolder(const QString &folder);

signals:
    void changed(const QString &path);

private:
    void addEntry(const QString &text, const QString &path, int depth);

    QString m_path;
};

} // namespace glimmerreel
