// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Ways a write fails on a real machine, brought about for one test at a time:
// a folder that cannot be written, a disk with no room left, and a program
// killed while it writes.

#include <QFile>
#include <QString>

#include <linux/capability.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace faults {

// Root writes into read-only folders through these capabilities; without
// them in effect the folder's mode counts for root as for anyone.
inline bool setFolderOverride(bool on)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    const unsigned mask = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
    if (on)
        data[0].effective |= data[0].permitted & mask;
    else
        data[0].effective &= ~mask;
    return syscall(SYS_capset, &header, data) == 0;
}

// The folder is read-only (r-x) while this lives, for this process too when
// it runs as root. works() says whether a write there really fails.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &folder)
        : m_folder(QFile::encodeName(folder))
    {
        ::chmod(m_folder.constData(), 0555);
        if (::geteuid() == 0)
            m_dropped = setFolderOverride(false);
    }
    ~ReadOnlyFolder()
    {
        if (m_dropped)
            setFolderOverride(true);
        ::chmod(m_folder.constData(), 0755);
    }
    bool works() const
    {
        QFile probe(QFile::decodeName(m_folder) + QStringLiteral("/.probe"));
        if (!probe.open(QIODevice::WriteOnly))
            return true;
        probe.remove();
        return false;
    }

private:
    QByteArray m_folder;
    bool m_dropped = false;
};

// No file of this process can grow beyond `bytes` while this lives, as on a
// full disk: a write past it fails (EFBIG) instead of ending the process.
class DiskFull
{
public:
    explicit DiskFull(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldSignal = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~DiskFull()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        ::signal(SIGXFSZ, m_oldSignal);
    }

private:
    rlimit m_old{};
    sighandler_t m_oldSignal = SIG_DFL;
};

// For a child process that is to die in the middle of a write: the write that
// takes a file past `bytes` ends the process (SIGXFSZ), leaving no core.
inline void dieWhenAFileGrowsPast(rlim_t bytes)
{
    rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
    ::signal(SIGXFSZ, SIG_DFL);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

} // namespace faults
