// SPDX-License-Identifier: GPL-3.0-or-later
#include "PasswordBox.h"

#include <QGuiApplication>
#include <QMimeData>

namespace keymint {

// The MIME type that marks clipboard data as a secret; createMimeDataFromSelection stores "secret"
// under it.
const QString PasswordBox::kHintFormat = QStringLiteral("x-kde-passwordManagerHint");

PasswordBox::PasswordBox(QWidget *parent)
    : QPlainTextEdit(parent)
{
    // Each change of the clipboard or selection is followed, so clipboardChanged can tell when the
    // box's data is replaced.
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::changed, this, &PasswordBox::clipboardChanged);
}

PasswordBox::~PasswordBox()
{
    clearClipboardIfOurs();
}

QMimeData *PasswordBox::createMimeDataFromSelection() const
{
    QMimeData *data = QPlainTextEdit::createMimeDataFromSelection();
    if (!data)
        return data;
    // Every copy, cut or drag goes through here, so all of them carry the hint. m_made is a
    // QPointer, so it turns null once Qt deletes this data.
    data->setData(kHintFormat, QByteArrayLiteral("secret"));
    m_made = data;
    return data;
}

void PasswordBox::clipboardChanged(QClipboard::Mode mode)
{
    // Other modes, such as the find buffer, are not followed.
    QPointer<const QMimeData> *placed = mode == QClipboard::Clipboard ? &m_onClipboard
                                        : mode == QClipboard::Selection ? &m_asSelection
                                                                        : nullptr;
    if (!placed)
        return;
    // Only a pointer comparison: asking a foreign owner for its formats
    // would wait on another program.
    const QMimeData *now = QGuiApplication::clipboard()->mimeData(mode);
    *placed = (m_made && now == m_made) ? now : nullptr;
}

void PasswordBox::clearClipboardIfOurs()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    for (const QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
        // Before clearing, the data must still be live, still be the current data for this mode
        // and still carry the hint.
        QPointer<const QMimeData> &placed = mode == QClipboard::Clipboard ? m_onClipboard : m_asSelection;
        // Something the user copied or selected elsewhere since then is left alone.
        if (placed && clipboard->mimeData(mode) == placed && placed->hasFormat(kHintFormat))
            clipboard->clear(mode);
        // Both records are dropped after each pass, so a second call clears nothing.
        placed = nullptr;
    }
}

} // namespace keymint
