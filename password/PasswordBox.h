#pragma once

#include <QPlainTextEdit>

namespace keymint {

// The box that shows the generated password. What it puts on the clipboard
// (copy, cut, the context menu, a drag) carries the password-manager hint,
// so clipboard managers keep no history of it; and a password it copied is
// taken off the clipboard again when the box goes away with the program.
class PasswordBox : public QPlainTextEdit
{
    Q_OBJECT
public:
    static const QString kHintFormat; // "x-kde-passwordManagerHint"

    explicit PasswordBox(QWidget *parent = nullptr);
    ~PasswordBox() override;

    // Empties the clipboard when it still holds the text copied from here.
    void clearClipboardIfOurs();

protected:
    QMimeData *createMimeDataFromSelection() const override;

private:
    mutable QString m_copied;
};

} // namespace keymint
