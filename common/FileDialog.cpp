/*
 * Shows a modal file-open dialog, or, in test mode, hands out queued answers in order without
 * showing anything. Every call counts toward timesShown in both modes; clear() empties the queue
 * and resets the count, but leaves test mode as it is.
 */
#include "FileDialog.h"

#include <QFileDialog>
#include <QRegularExpression>

namespace kh {

namespace {
bool g_testMode = false;
QStringList g_answers;
int g_shown = 0;
} // namespace

QString FileDialog::getOpenFileName(QWidget *parent, const QString &preset, const QString &title, const QString &folder)
{
    ++g_shown;
    // An empty queue answers like a cancel.
    if (g_testMode)
        return g_answers.isEmpty() ? QString() : g_answers.takeFirst();

    QFileDialog dialog(parent, title.isEmpty() ? QStringLiteral("Open") : title, folder);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A preset with '*' becomes a filter: "*.mp3; *.wav" turns into "*.mp3 *.wav", listed beside
    // "All files (*)". Any other non-empty preset is put in the file-name box.
    if (preset.contains(QLatin1Char('*'))) {
        // Qt's listing filter takes patterns apart at spaces; the preset
        // separates them with semicolons ("*.mp3; *.wav").
        const QStringList patterns = preset.split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts);
        dialog.setNameFilters({patterns.join(QLatin1Char(' ')), QStringLiteral("All files (*)")});
    }
    else if (!preset.isEmpty())
        dialog.selectFile(preset);
    // A cancel, or an accept with no file chosen, gives empty text.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

void FileDialog::setTestMode(bool on) { g_testMode = on; }
void FileDialog::setNextFileName(const QString &path) { g_answers.append(path); }
int FileDialog::timesShown() { return g_shown; }

void FileDialog::clear()
{
    g_answers.clear();
    g_shown = 0;
}

} // namespace kh
