// SPDX-License-Identifier: GPL-3.0-or-later
#include "Playlist.h"

#include "AlarmSettings.h"

#include <QItemSelectionModel>
#include <QStringListModel>

namespace wakesong {

Playlist::Playlist(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("playlist"));
    // The model and its selection are both children of this object and go with it; the selection
    // tracks the model's rows.
    m_model = new QStringListModel(this);
    m_selection = new QItemSelectionModel(m_model, this);
    // An invalid index, meaning no entry is current, gives an empty string, so listeners get ""
    // when the position is cleared.
    connect(m_selection, &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { emit currentChanged(current.data().toString()); });
}

QStringList Playlist::entries() const
{
    return m_model->stringList();
}

int Playlist::count() const
{
    return m_model->rowCount();
}

void Playlist::setEntries(const QStringList &entries)
{
    m_model->setStringList(entries);
    // index(-1) is invalid, so this clears the current index and emits currentChanged with "".
    setCurrentRow(-1);
}

void Playlist::append(const QString &entry)
{
    const int row = m_model->rowCount();
    // The row is the old count, so the entry goes at the end: with 3 entries, it becomes row 3.
    m_model->insertRows(row, 1);
    m_model->setData(m_model->index(row), entry);
}

int Playlist::currentRow() const
{
    return m_selection->currentIndex().row();
}

void Playlist::setCurrentRow(int row)
{
    m_selection->setCurrentIndex(m_model->index(row), QItemSelectionModel::ClearAndSelect);
}

QString Playlist::currentEntry() const
{
    return m_selection->currentIndex().data().toString();
}

bool Playlist::load()
{
    QStringList read;
    const bool ok = AlarmSettings::readPlaylist(&read);
    // The entries read are added after those already held rather than replacing them: 2 held and 3
    // read give 5.
    m_model->setStringList(entries() + read);
    return ok;
}

bool Playlist::save(const QStringList &entries, QString *error)
{
    if (!AlarmSettings::writePlaylist(entries, error))
        return false;
    QStringList reloaded;
    // Rereading shows what the file now holds; if that read fails, the list just written is taken
    // instead.
    if (!AlarmSettings::readPlaylist(&reloaded))
        reloaded = entries;
    setEntries(reloaded);
    return true;
}

} // namespace wakesong
