// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QItemSelectionModel;
class QStringListModel;

namespace wakesong {

// The playlist the alarm plays from: one full path per entry, in playing
// order, and the playback position (-1 = none). "playlist.sts" beside the
// program keeps it between runs.
class Playlist : public QObject
{
    Q_OBJECT
public:
    explicit Playlist(QObject *parent = nullptr);

    QStringList entries() const;
    int count() const;
    // Replaces the entries; no entry is current afterwards.
    void setEntries(const QStringList &entries);
    void append(const QString &entry);

    int currentRow() const;
    void setCurrentRow(int row);
    // The current entry, empty when none is.
    QString currentEntry() const;

    // Takes the entries of "playlist.sts"; false when it is missing or could
    // not be read to its end (what was read is taken).
    bool load();
    // Writes "playlist.sts" and takes what it holds afterwards; false, with
    // *error saying why, when it could not be written (nothing is taken).
    bool save(const QStringList &entries, QString *error = nullptr);

    // The entries (first column) with the position as current row, for the
    // walker that plays them.
    QItemSelectionModel *selection() const { return m_selection; }

signals:
    // The position moved to another entry (empty when none).
    void currentChanged(const QString &entry);

private:
    QStringListModel *m_model = nullptr;
    QItemSelectionModel *m_selection = nullptr;
};

} // namespace wakesong
