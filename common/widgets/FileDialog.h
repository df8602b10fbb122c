// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace kh {

// The modal file-open dialog. Returns the chosen full path, or empty text when
// the user cancels.
class FileDialog
{
public:
    // `preset` is the text in the file-name box, e.g. "*.mp3"; a pattern
    // there also filters the listing.
    static QString getOpenFileName(QWidget *parent, const QString &preset = QString(),
                                   const QString &title = QString(), const QString &folder = QString());
};

} // namespace kh
