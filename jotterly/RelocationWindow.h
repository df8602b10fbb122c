#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace jotterly {

// The relocation window: the user drags and sizes it to where and how the
// note shall be; "Done" stores that place and size for the note.
class Form2 : public QWidget
{
    Q_OBJECT
public:
    explicit Form2(QWidget *parent = nullptr);

private:
    void Command1_Click();

    QLabel *Label1 = nullptr;
    QPushButton *Command1 = nullptr;
};

} // namespace jotterly
