#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace kh {

// Message boxes with the icon and button choices the programs use. The title
// defaults to the program's title. Tests switch on the test mode: boxes are
// then recorded and answered without being shown.
class MsgBox
{
public:
    enum Icon { NoIcon, Information, Exclamation, Question, Critical };
    enum Buttons { Ok, OkCancel, YesNo };
    enum Answer { AnswerOk, AnswerCancel, AnswerYes, AnswerNo };

    struct Shown {
        QString text;
        QString title;
        Icon icon;
        Buttons buttons;
        Answer answer;
    };

    static Answer show(QWidget *parent, const QString &text, const QString &title = QString(),
                       Icon icon = NoIcon, Buttons buttons = Ok);

    // --- test seam ---
    static void setTestMode(bool on);
    // Queued answers are used in order; with none left, the first button answers.
    static void setNextAnswer(Answer answer);
    // Called for each box in test mode instead of the queue, when set.
    static void setHandler(std::function<Answer(const Shown &)> handler);
    static QList<Shown> shown();
    static void clear(); // forgets recorded boxes, queued answers and the handler
};

} // namespace kh
