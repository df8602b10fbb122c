// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace kh {

// Replaces `path` with `bytes` atomically: either the whole new content is in
// place afterwards or the old file is untouched. On failure returns false and
// puts a reason a user can read into *error.
bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Reads the whole file; false with a reason when it cannot be opened or read.
bool readWholeFile(const QString &path, QByteArray *bytes, QString *error = nullptr);

} // namespace kh
