// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/widgets/MsgBox.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace khtest {

// Answers the message boxes and file dialogs a program opens while a test
// runs, as a user would: the real dialog is built and shown modally, and is
// answered from the test's event loop by clicking its button or filling in
// its file name. What each one showed is kept for the test to check.
class DialogAnswerer
{
public:
    struct Box {
        QString text;
        QString title;
        kh::MsgBox::Icon icon = kh::MsgBox::NoIcon;
        kh::MsgBox::Buttons buttons = kh::MsgBox::Ok;
        kh::MsgBox::Answer answer = kh::MsgBox::AnswerOk;
        QPointer<QWidget> window; // the box itself, while it is open
    };

    struct FileDialog {
        QString title;
        QString folder;
        QStringList filters;
        QString fileName; // the text in the file-name box as it opened
        QString answer;   // empty: cancelled
        QString listedUnder; // the filter that listed the file picked
    };

    // Starts (or stops) answering dialogs; starting forgets what was recorded.
    static void start();
    static void stop();
    // Forgets recorded dialogs, queued answers and the handler.
    static void clear();

    // Queued answers are used in order; with none left, the first button answers.
    static void setNextAnswer(kh::MsgBox::Answer answer);
    // Called for each box instead of the queue, when set, while the box is open.
    static void setBoxHandler(std::function<kh::MsgBox::Answer(const Box &)> handler);
    static QList<Box> boxes();

    // The next file dialog's answer. A file that exists is picked from the
    // listing (under another filter if the first does not show it); a full
    // path that does not exist comes back as typed, without the dialog's own
    // check; other text is typed and Open pressed. Empty text (or none
    // queued) cancels.
    static void setNextFileName(const QString &path);
    static QList<FileDialog> fileDialogs();
    static int fileDialogsShown() { return int(fileDialogs().size()); }
};

} // namespace khtest
