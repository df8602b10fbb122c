// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sandbox.h"

#include "common/core/Clock.h"
#include "common/core/ProgramFolder.h"
#include "common/core/SettingsStore.h"
#include "DialogAnswerer.h"

#include <QDir>

namespace khtest {

// Both folders are made before the paths point at them, and starting the answerer forgets what
// earlier tests recorded.
Sandbox::Sandbox()
{
    QDir(m_dir.path()).mkpath(QStringLiteral("program"));
    QDir(m_dir.path()).mkpath(QStringLiteral("config"));
    kh::ProgramFolder::setPath(m_dir.filePath(QStringLiteral("program")));
    kh::SettingsStore::setFolder(m_dir.filePath(QStringLiteral("config")));
    khtest::DialogAnswerer::start();
}

Sandbox::~Sandbox()
{
    // The paths are cleared here, before m_dir deletes the folder, so that nothing later resolves
    // into a folder that is gone.
    kh::Clock::reset();
    khtest::DialogAnswerer::clear();
    kh::ProgramFolder::setPath(QString());
    kh::SettingsStore::setFolder(QString());
}

QString Sandbox::programFile(const QString &name) const
{
    // This goes through ProgramFolder, which the constructor pointed at this sandbox's "program"
    // folder.
    return kh::ProgramFolder::file(name);
}

} // namespace khtest
