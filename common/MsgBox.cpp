/*
 * Shows a modal message box with the icon and button set asked for. While test mode is on it shows
 * nothing, and instead records each box with its answer in module state that tests read back
 * through shown() and reset through clear(). A test answer comes from the handler when one is set,
 * else from the queued answers, else from the first button.
 */
#include "MsgBox.h"

#include "Application.h"

#include <QMessageBox>

namespace kh {

namespace {
bool g_testMode = false;
QList<MsgBox::Answer> g_answers;
QList<MsgBox::Shown> g_shown;
std::function<MsgBox::Answer(const MsgBox::Shown &)> g_handler;

// The answer a box takes when nothing else decides it: Yes for YesNo, Ok for Ok and OkCancel.
MsgBox::Answer firstButton(MsgBox::Buttons buttons)
{
    return buttons == MsgBox::YesNo ? MsgBox::AnswerYes : MsgBox::AnswerOk;
}
} // namespace

MsgBox::Answer MsgBox::show(QWidget *parent, const QString &text, const QString &title, Icon icon, Buttons buttons)
{
    // An empty title falls back to the program's title, in the recorded box as well as on screen.
    const QString caption = title.isEmpty() ? programTitle() : title;
    if (g_testMode) {
        Shown s{text, caption, icon, buttons, firstButton(buttons)};
        // A set handler decides every box and leaves the queue untouched; without one, each box
        // takes one queued answer.
        if (g_handler)
            s.answer = g_handler(s);
        else if (!g_answers.isEmpty())
            s.answer = g_answers.takeFirst();
        g_shown.append(s);
        return s.answer;
    }

    QMessageBox box(parent);
    box.setText(text);
    box.setWindowTitle(caption);
    switch (icon) {
    case NoIcon: box.setIcon(QMessageBox::NoIcon); break;
    case Information: box.setIcon(QMessageBox::Information); break;
    case Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Question: box.setIcon(QMessageBox::Question); break;
    case Critical: box.setIcon(QMessageBox::Critical); break;
    }
    switch (buttons) {
    case Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        break;
    case YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    }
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

void MsgBox::setTestMode(bool on) { g_testMode = on; }
void MsgBox::setNextAnswer(Answer answer) { g_answers.append(answer); }
void MsgBox::setHandler(std::function<Answer(const Shown &)> handler) { g_handler = std::move(handler); }
// Returns a copy; clear() empties the record but leaves test mode as it was.
QList<MsgBox::Shown> MsgBox::shown() { return g_shown; }

void MsgBox::clear()
{
    g_answers.clear();
    g_shown.clear();
    g_handler = nullptr;
}

} // namespace kh
