// SPDX-License-Identifier: GPL-3.0-or-later
#include "ThreadPriority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kh {

bool runInBackground()
{
    // On Linux a thread has a niceness of its own, addressed by its thread id.
    // Ten: a waking thread of normal priority preempts it, and it keeps about
    // a tenth of a core that others want, so its work still gets done.
    return setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), 10) == 0;
}

} // namespace kh
