// SPDX-License-Identifier: GPL-3.0-or-later
#include "MsgBox.h"

#include "Application.h"

#include <QMessageBox>

namespace kh {

MsgBox::Answer MsgBox::show(QWidget *parent, const QString &text, const QString &title, Icon icon, Buttons buttons)
{
    // An empty title takes the program's title.
    const QString caption = title.isEmpty() ? programTitle() : title;
    QMessageBox box(parent);
    box.setText(text);
    box.setWindowTitle(caption);
    switch (icon) {
    case NoIcon: box.setIcon(QMessageBox::NoIcon); break;
    case Information: box.setIcon(QMessageBox::Information); break;
    // Exclamation has no Qt icon of its own and shows as Warning.
    case Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Question: box.setIcon(QMessageBox::Question); break;
    case Critical: box.setIcon(QMessageBox::Critical); break;
    }
    switch (buttons) {
    // A lone Ok button needs no default.
    case Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        // Enter picks the first button of the pair: Ok here, Yes below.
        box.setDefaultButton(QMessageBox::Ok);
        break;
    case YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    }
    // exec blocks until the box closes and returns the clicked standard button.
    switch (box.exec()) {
    case QMessageBox::Cancel: return AnswerCancel;
    case QMessageBox::Yes: return AnswerYes;
    case QMessageBox::No: return AnswerNo;
    case QMessageBox::Ok: return AnswerOk;
    default:
        // Escape or the close box: the safe choice of each set.
        return buttons == Ok ? AnswerOk : buttons == OkCancel ? AnswerCancel : AnswerNo;
    }
}

} // namespace kh
