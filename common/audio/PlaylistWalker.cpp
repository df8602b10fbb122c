// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlaylistWalker.h"

#include "EntryProbe.h"
#include "MediaEngine.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>

namespace kh {

PlaylistWalker::PlaylistWalker(MediaEngine *engine, QItemSelectionModel *playlist, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_playlist(playlist)
    , m_probe(new EntryProbe(this))
{
    m_try.setSingleShot(true);
    m_try.setInterval(kTryMs);
    m_retry.setSingleShot(true);
    m_retry.setInterval(kTryMs);
    connect(&m_try, &QTimer::timeout, this, &PlaylistWalker::onTryTimeout);
    connect(&m_retry, &QTimer::timeout, this, [this] {
        m_failures = 0;
        tryNext(m_roundStart);
    });
    connect(m_engine, &MediaEngine::stateChanged, this, &PlaylistWalker::scheduleLook);
    connect(m_probe, &EntryProbe::found, this, &PlaylistWalker::onProbed);
}

PlaylistWalker::~PlaylistWalker() = default;

void PlaylistWalker::start(int row)
{
    m_running = true;
    m_onTone = false;
    m_failures = 0;
    m_retry.stop();
    m_probe->cancel();
    const int count = rowCount();
    if (count > 0) {
        if (row < 0 || row >= count)
            row = 0;
        m_roundStart = row;
        // The alarm's first entry goes to the player in the caller's turn,
        // after one look; whatever follows is searched off this thread.
        if (EntryProbe::canOpen(entryAt(row)) && playEntry(row))
            return;
        setCurrentRow(row);
        ++m_failures;
        ++row;
    }
    tryNext(row);
}

void PlaylistWalker::stop()
{
    m_running = false;
    m_onTone = false;
    m_probe->cancel();
    m_try.stop();
    m_retry.stop();
    m_engine->stop();
}

void PlaylistWalker::scheduleLook()
{
    // Opening a file passes through "stopped" on its way to "playing", and
    // the editor's preview does the same: look once the caller is done, at
    // the state the player has settled in.
    if (!m_running || m_lookPending)
        return;
    m_lookPending = true;
    QTimer::singleShot(0, this, &PlaylistWalker::look);
}

void PlaylistWalker::look()
{
    m_lookPending = false;
    const MediaEngine::State state = m_engine->state();
    if (!m_running || m_retry.isActive() || state == MediaEngine::Playing)
        return;
    if (m_probe->isBusy()) {
        // The next entry is on its way; a tone that fills the wait for a
        // slow drive goes on until it comes.
        if (m_onTone && state == MediaEngine::Stopped)
            fillWithTone();
        return;
    }
    m_try.stop();
    if (m_onTone) {
        // The tone has had its turn (or someone stopped it): the playlist
        // gets another round.
        m_onTone = false;
        m_failures = 0;
        if (state == MediaEngine::Closed)
            m_retry.start(); // the tone itself failed: not in a tight loop
        else
            tryNext(m_roundStart);
        return;
    }
    // An entry that ends before anything of it played (an empty recording)
    // played nothing: the alarm would stay silent on it.
    const bool heard = state == MediaEngine::Stopped
                       && (m_engine->positionSeconds() > 0 || m_engine->durationSeconds() > 0);
    if (heard) {
        m_failures = 0;
        if (m_mode == Mode::Once) {
            m_running = false;
            emit finished();
            return;
        }
    } else {
        ++m_failures;
    }
    tryNext(currentRow() + 1);
}

void PlaylistWalker::onTryTimeout()
{
    if (!m_running || m_onTone)
        return;
    if (m_probe->isBusy()) {
        // The drive takes its time to answer (a network drive gone away):
        // the tone meanwhile rather than a silent alarm.
        fillWithTone();
        return;
    }
    if (m_engine->state() != MediaEngine::Playing || m_engine->isUnderway())
        return;
    // Still opening after all this time (a file the backend chokes on):
    // pass it over rather than keep the alarm silent.
    ++m_failures;
    tryNext(currentRow() + 1);
}

void PlaylistWalker::tryNext(int row)
{
    const int count = rowCount();
    if (m_failures >= count) {
        playTone();
        return;
    }
    if (row < 0 || row >= count)
        row = 0;
    if (m_failures == 0)
        m_roundStart = row;
    // The rest of the round, in playing order, for the probe to search.
    m_probeFrom = row;
    m_probing.clear();
    for (int i = 0; i < count - m_failures; ++i)
        m_probing << entryAt((row + i) % count);
    m_probe->start(m_probing);
    m_try.start();
}

void PlaylistWalker::onProbed(int index)
{
    if (!m_running)
        return;
    m_try.stop();
    if (index < 0) {
        m_failures += m_probing.size();
        // Already filling the wait with the tone: it stands for this round.
        if (!m_onTone || m_engine->state() != MediaEngine::Playing)
            playTone();
        return;
    }
    m_failures += index;
    const int count = rowCount();
    const int row = count > 0 ? (m_probeFrom + index) % count : -1;
    // The playlist was changed meanwhile (the editor closed): search it anew
    // from the same place.
    if (row < 0 || entryAt(row) != m_probing.at(index)) {
        m_failures -= index;
        tryNext(m_probeFrom);
        return;
    }
    // A tone filling the wait gives way to the entry.
    m_onTone = false;
    if (playEntry(row))
        return;
    // Gone between the look and the open, or refused by the player.
    ++m_failures;
    tryNext(row + 1);
}

bool PlaylistWalker::playEntry(int row)
{
    setCurrentRow(row);
    if (!m_engine->open(entryAt(row)) || !m_engine->play())
        return false;
    m_try.start();
    emit started(false);
    return true;
}

void PlaylistWalker::playTone()
{
    m_try.stop();
    setCurrentRow(-1);
    m_onTone = m_engine->openAlarmTone(nullptr, kToneCycles) && m_engine->play();
    if (!m_onTone) {
        m_retry.start();
        return;
    }
    emit started(true);
}

void PlaylistWalker::fillWithTone()
{
    m_onTone = m_engine->openAlarmTone(nullptr, kToneCycles) && m_engine->play();
    if (m_onTone)
        emit started(true);
}

QString PlaylistWalker::entryAt(int row) const
{
    return m_playlist->model()->index(row, 0).data().toString();
}

int PlaylistWalker::rowCount() const
{
    return m_playlist->model() ? m_playlist->model()->rowCount() : 0;
}

int PlaylistWalker::currentRow() const
{
    return m_playlist->currentIndex().row();
}

void PlaylistWalker::setCurrentRow(int row)
{
    m_playlist->setCurrentIndex(m_playlist->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
}

} // namespace kh
