/*
 * Marks every copy from the box with the password-manager hint and remembers the copied text, so
 * the clipboard is later emptied only while it still holds that same marked text.
 */
#include "PasswordBox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace keymint {

const QString PasswordBox::kHintFormat = QStringLiteral("x-kde-passwordManagerHint");

PasswordBox::PasswordBox(QWidget *parent)
    : QPlainTextEdit(parent)
{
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
    data->setData(kHintFormat, QByteArrayLiteral("secret"));
    // Mutable because this override is const; a later copy replaces the remembered text.
    m_copied = data->text();
    return data;
}

void PasswordBox::clearClipboardIfOurs()
{
    if (m_copied.isEmpty())
        return;
    QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *now = clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
    // Something the user copied elsewhere since then is left alone.
    if (now && now->hasFormat(kHintFormat) && now->text() == m_copied)
        clipboard->clear(QClipboard::Clipboard);
    // Cleared either way, so a second call does nothing.
    m_copied.clear();
}

} // namespace keymint
