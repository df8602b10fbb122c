#pragma once

#include "PasswordGenerator.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace kh {
class ClickLabel;
}

namespace keymint {

// The main window: how many characters, which set, "Generate", the result.
class Form1 : public QWidget
{
    Q_OBJECT
public:
    explicit Form1(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void createControls();
    void Command1_Click();
    void Label6_Click();
    bool refuseCount(int *count);
    PasswordGenerator::CharSet selectedSet() const;
    void producePassword(PasswordGenerator::CharSet set);

    QLabel *Label4;
    QLabel *Label5;
    kh::ClickLabel *Label6;
    QLabel *Label2;
    QLineEdit *camount;
    QPushButton *Command1;
    QRadioButton *Option1[3];
    QLabel *Label3;
    QPlainTextEdit *password;
    QProgressBar *percent;
    QLabel *Label1;
    QLabel *Image1;

    // Characters still to produce in the current run.
    int amount = 0;
    PasswordGenerator generator;
};

} // namespace keymint
