// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace kh {

// Message boxes with the icon and button choices the programs use. The title
// defaults to the program's title. The box is modal: the answer is the
// button the user chose.
class MsgBox
{
public:
    enum Icon { NoIcon, Information, Exclamation, Question, Critical };
    enum Buttons { Ok, OkCancel, YesNo };
    enum Answer { AnswerOk, AnswerCancel, AnswerYes, AnswerNo };

    static Answer show(QWidget *parent, const QString &text, const QString &title = QString(),
                       Icon icon = NoIcon, Buttons buttons = Ok);
};

} // namespace kh
