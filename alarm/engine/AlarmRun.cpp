#include "AlarmRun.h"

#include "common/AttenuationPlayer.h"

#include <QListWidget>
#include <QTimer>

namespace wakesong {

AlarmRun::AlarmRun(QListWidget *list, kh::AttenuationPlayer *player, QObject *parent)
    : QObject(parent)
    , m_list(list)
    , m_player(player)
{
    connect(m_player, &kh::AttenuationPlayer::playStateChanged, this, &AlarmRun::scheduleLook);
}

void AlarmRun::start(const QString &fadein)
{
    m_running = true;
    m_onTone = false;
    m_failures = 0;
    m_list->setCurrentRow(0);
    const bool opened = m_list->count() > 0 && m_player->setFileName(m_list->item(0)->text());
    bool numeric = false;
    const int level = fadein.toInt(&numeric);
    if (numeric)
        m_player->setVolume(level);
    if (opened && m_player->play())
        return;
    m_player->stop();
    if (m_list->count() > 0)
        ++m_failures;
    advance();
}

void AlarmRun::stop()
{
    m_running = false;
    m_onTone = false;
    m_player->stop();
}

void AlarmRun::scheduleLook()
{
    // Opening a file passes through "stopped" on its way to "playing", and
    // the editor's preview does the same: look once the caller is done, at
    // the state the player has settled in.
    if (!m_running || m_lookPending)
        return;
    m_lookPending = true;
    QTimer::singleShot(0, this, &AlarmRun::look);
}

void AlarmRun::look()
{
    m_lookPending = false;
    if (!m_running)
        return;
    const int state = m_player->playState();
    if (state != 0 && state != 6)
        return;
    if (m_onTone) {
        // Someone stopped the tone (the editor): give the list another go.
        m_onTone = false;
        m_failures = 0;
    } else if (state == 6 || !wasHeard()) {
        // Closed, or ended before anything of it played.
        ++m_failures;
    } else {
        m_failures = 0;
    }
    advance();
}

void AlarmRun::advance()
{
    const int count = m_list->count();
    while (m_failures < count) {
        int next = m_list->currentRow() + 1;
        if (next < 0 || next >= count)
            next = 0;
        if (playEntry(next))
            return;
        ++m_failures;
    }
    playTone();
}

bool AlarmRun::wasHeard() const
{
    const kh::MediaEngine &engine = m_player->engine();
    return engine.positionSeconds() > 0 || engine.durationSeconds() > 0;
}

bool AlarmRun::playEntry(int index)
{
    m_list->setCurrentRow(index);
    return m_player->setFileName(m_list->item(index)->text()) && m_player->play();
}

void AlarmRun::playTone()
{
    m_list->setCurrentRow(-1);
    m_onTone = m_player->setAlarmTone() && m_player->play();
}

} // namespace wakesong
