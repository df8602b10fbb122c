// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderList.h"

#include <QDir>
#include <QFileInfo>

namespace glimmerreel {

FolderList::FolderList(QWidget *parent)
    : QListWidget(parent)
{
    // Opens the item's stored full path, not its indented text; setPath leaves the list as it was
    // when that folder cannot be read.
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        setPath(item->data(Qt::UserRole).toString());
    });
}

bool FolderList::isReadableFolder(const QString &folder)
{
    const QFileInfo info(folder);
    // Readable lets the entries be listed; executable lets them be entered on POSIX.
    return !folder.isEmpty() && info.isDir() && info.isReadable() && info.isExecutable();
}

bool FolderList::setPath(const QString &folder)
{
    if (!isReadableFolder(folder))
        return false;
    QDir dir(QFileInfo(folder).absoluteFilePath());
    // cleanPath drops "." and ".." segments, so "/a/b/../c" becomes "/a/c".
    m_path = QDir::cleanPath(dir.absolutePath());

    clear();
    QStringList chain;
    // Prepending while walking up puts the root first; the walk stops at the root or when cdUp
    // fails.
    for (QDir up(m_path);; ) {
        chain.prepend(up.absolutePath());
        if (up.isRoot() || !up.cdUp())
            break;
    }
    int depth = 0;
    for (const QString &ancestor : chain) {
        // The root keeps its full path as its name, because its file name would be empty.
        const QString name = QDir(ancestor).isRoot() ? ancestor : QFileInfo(ancestor).fileName();
        addEntry(name, ancestor, depth++);
    }
    // Selects the chosen folder itself, the last ancestor entry.
    setCurrentRow(count() - 1);
    const QStringList subfolders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : subfolders)
        addEntry(name, dir.filePath(name), depth);

    emit changed(m_path);
    return true;
}

void FolderList::addEntry(const QString &text, const QString &path, int depth)
{
    // Each level indents by two spaces.
    auto *item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + text, this);
    item->setData(Qt::UserRole, path);
    item->setToolTip(path);
}

} // namespace glimmerreel
