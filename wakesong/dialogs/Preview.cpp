// SPDX-License-Identifier: GPL-3.0-or-later
#include "Preview.h"

#include "common/audio/AttenuationPlayer.h"

namespace wakesong {

Preview::Preview(kh::AttenuationPlayer *player, QObject *parent)
    : QObject(parent)
    , m_player(player)
{
    connect(m_player, &kh::AttenuationPlayer::playStateChanged, this, &Preview::stateChanged);
}

bool Preview::play(const QString &path)
{
    m_path.clear();
    if (!m_player->setFileName(path) || !m_player->play())
        return false;
    m_path = path;
    return true;
}

void Preview::stop()
{
    m_path.clear();
    m_player->stop();
}

void Preview::stateChanged(kh::MediaEngine::State state)
{
    if (m_path.isEmpty())
        return;
    // Another file was loaded (the alarm took the player over): the preview
    // is no longer ours to judge.
    if (m_player->fileName() != m_path || state == kh::MediaEngine::Stopped) {
        m_path.clear();
        return;
    }
    if (state != kh::MediaEngine::Closed)
        return;
    const QString path = m_path;
    m_path.clear();
    emit failed(path);
}

} // namespace wakesong
