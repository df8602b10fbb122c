#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace kh {

// The modal file-open dialog. Returns the chosen full path, or empty text when
// the user cancels. Tests queue the answers instead of showing the dialog.
class FileDialog
{
public:
    // `preset` is the text in the file-name box, e.g. "*.mp3"; a pattern
    // there also filters the listing.
    static QString getOpenFileName(QWidget *parent, const QString &preset = QString(),
                                   const QString &title = QString(), const QString &folder = QString());

    // --- test seam ---
    static void setTestMode(bool on);
    static void setNextFileName(const QString &path); // empty text = cancel
    static int timesShown();
    static void clear();
};

} // namespace kh
