// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace kh {

// Text of the plain files and the settings store: UTF-8 when the bytes are
// valid UTF-8, otherwise Windows-1252, so text brought from the old desktop
// keeps its accents instead of turning into replacement characters.
QString decodeText(const QByteArray &bytes);

} // namespace kh
