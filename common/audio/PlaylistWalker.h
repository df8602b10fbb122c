// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

class QItemSelectionModel;

namespace kh {

class EntryProbe;
class MediaEngine;

// Keeps an alarm's music going through one player: plays the playlist's
// entries one after another, wraps after the last, passes over entries that
// cannot be played and falls back to the built-in alarm tone when a whole
// round of the playlist found nothing playable; after the tone the next
// round starts from the playlist again.
//
// The playlist is a list model's first column of paths; its selection
// model's current row is the playback position, so a list box showing it
// follows along, and a row the user picks is where the walk goes on from.
//
// An entry counts as unplayable when it cannot be opened, when the backend
// reports a failure, when it ends without having played anything, or when
// the backend has not got anywhere with it within kTryMs, so no entry holds
// the alarm silent for more than a second. Each failure is
// counted against the entry it belongs to: the engine keeps a fresh backend
// per file, so a late report never lands on the next entry.
//
// Entries that cannot be opened at all (missing, unreadable, not a regular
// file) are passed over without a player: an EntryProbe looks for the next
// one that opens away from this thread, so a long playlist on a drive that
// is gone neither freezes the program nor delays a silencing. A search that
// takes longer than kTryMs (a network drive that does not answer) has the
// tone sound meanwhile; the entry it finds then takes over.
class PlaylistWalker : public QObject
{
    Q_OBJECT
public:
    // Repeat goes on with the next entry after one ends; Once stops after the
    // first entry that played.
    enum class Mode { Repeat, Once };
    static constexpr int kTryMs = 800;
    // Times through the tone before the playlist is tried again.
    static constexpr int kToneCycles = 3;

    PlaylistWalker(MediaEngine *engine, QItemSelectionModel *playlist, QObject *parent = nullptr);
    ~PlaylistWalker() override;

    void setMode(Mode mode) { m_mode = mode; }

    // Plays from `row` (the first entry when out of range).
    void start(int row);
    // Stops the player; its reports are ignored until the next start().
    void stop();
    bool isRunning() const { return m_running; }
    bool isOnTone() const { return m_onTone; }

signals:
    // A playlist entry (or, with `tone`, the built-in tone) was handed to
    // the player and is playing.
    void started(bool tone);
    // Mode Once: the entry has played to its end.
    void finished();

private:
    void scheduleLook();
    void look();
    void onTryTimeout();
    void tryNext(int row);
    void onProbed(int index);
    bool playEntry(int row);
    void playTone();
    void fillWithTone();
    QString entryAt(int row) const;
    int rowCount() const;
    int currentRow() const;
    void setCurrentRow(int row);

    MediaEngine *m_engine;
    QItemSelectionModel *m_playlist;
    EntryProbe *m_probe;
    // What the probe under way searches: the entries from m_probeFrom on.
    QStringList m_probing;
    int m_probeFrom = 0;
    Mode m_mode = Mode::Repeat;
    QTimer m_try;   // an entry not underway by now is passed over; a search
                    // not answered by now has the tone fill in
    QTimer m_retry; // after a tone that could not play, the next round
    bool m_running = false;
    bool m_onTone = false;
    bool m_lookPending = false;
    int m_roundStart = 0;
    // Entries in a row that could not be played since something last played.
    int m_failures = 0;
};

} // namespace kh
