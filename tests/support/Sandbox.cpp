#include "Sandbox.h"

#include "common/Clock.h"
#include "common/FileDialog.h"
#include "common/MsgBox.h"
#include "common/ProgramFolder.h"
#include "common/SettingsStore.h"

#include <QDir>

namespace khtest {

Sandbox::Sandbox()
{
    QDir(m_dir.path()).mkpath(QStringLiteral("program"));
    QDir(m_dir.path()).mkpath(QStringLiteral("config"));
    kh::ProgramFolder::setPath(m_dir.filePath(QStringLiteral("program")));
    kh::SettingsStore::setFolder(m_dir.filePath(QStringLiteral("config")));
    kh::MsgBox::setTestMode(true);
    kh::MsgBox::clear();
    kh::FileDialog::setTestMode(true);
    kh::FileDialog::clear();
}

Sandbox::~Sandbox()
{
    kh::Clock::reset();
    kh::MsgBox::clear();
    kh::FileDialog::clear();
    kh::ProgramFolder::setPath(QString());
    kh::SettingsStore::setFolder(QString());
}

QString Sandbox::programFile(const QString &name) const
{
    return kh::ProgramFolder::file(name);
}

} // namespace khtest
