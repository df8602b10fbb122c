// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileDialog.h"

#include <QFileDialog>
#include <QRegularExpression>

namespace kh {

QString FileDialog::getOpenFileName(QWidget *parent, const QString &preset, const QString &title, const QString &folder)
{
    QFileDialog dialog(parent, title.isEmpty() ? QStringLiteral("Open") : title, folder);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (preset.contains(QLatin1Char('*'))) {
        // Qt's listing filter takes patterns apart at spaces; the preset
        // separates them with semicolons ("*.mp3; *.wav").
        const QStringList patterns = preset.split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts);
        dialog.setNameFilters({patterns.join(QLatin1Char(' ')), QStringLiteral("All files (*)")});
    }
    else if (!preset.isEmpty())
        dialog.selectFile(preset);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace kh
