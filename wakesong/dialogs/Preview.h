// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/audio/MediaEngine.h"

#include <QObject>
#include <QString>

namespace kh {
class AttenuationPlayer;
}

namespace wakesong {

// A playlist entry played from the editor through the alarm's player,
// watched until it ends or another file takes the player over, so a file
// the player rejects only after starting is found out too.
class Preview : public QObject
{
    Q_OBJECT
public:
    Preview(kh::AttenuationPlayer *player, QObject *parent);

    // Plays `path`; false when the player refuses it at once.
    bool play(const QString &path);
    void stop();

signals:
    // The player accepted the file but could not decode it.
    void failed(const QString &path);

private:
    void stateChanged(kh::MediaEngine::State state);

    kh::AttenuationPlayer *m_player;
    // The entry being previewed until its playback ends or is replaced.
    QString m_path;
};

} // namespace wakesong
