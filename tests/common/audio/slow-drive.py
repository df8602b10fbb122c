#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# A drive that takes its time to answer and then fails, as a network drive
# does once its server has gone: every look at an entry below the mount
# point waits SLOW_SECONDS and then answers with an input/output error.
# Usage: slow-drive.py MOUNTPOINT -f   (python3-fuse, fuse3)
import errno
import os
import stat
import time

import fuse

fuse.fuse_python_api = (0, 2)


class SlowDrive(fuse.Fuse):
    def getattr(self, path):
        if path == '/':
            st = fuse.Stat()
            st.st_mode = stat.S_IFDIR | 0o755
            st.st_nlink = 2
            return st
        time.sleep(float(os.environ.get('SLOW_SECONDS', '2')))
        return -errno.EIO

    def readdir(self, path, offset):
        for name in ('.', '..'):
            yield fuse.Direntry(name)


drive = SlowDrive()
drive.multithreaded = True
drive.parse()
drive.main()
