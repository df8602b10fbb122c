// SPDX-License-Identifier: GPL-3.0-or-later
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
class PasswordWindow : public QWidget
{
    Q_OBJECT
public:
    explicit PasswordWindow(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void createControls();
    void generateClicked();
    void aboutClicked();
    bool refuseCount(int *count);
    PasswordGenerator::CharSet selectedSet() const;
    void producePassword(PasswordGenerator::CharSet set);

    QLabel *titleLabel;
    QLabel *webLabel;
    kh::ClickLabel *aboutButton;
    QLabel *countCaption;
    QLineEdit *camount;
    QPushButton *generateButton;
    QRadioButton *charsetOption[3];
    QLabel *passwordCaption;
    QPlainTextEdit *password;
    QProgressBar *percent;
    QLabel *descriptionLabel;
    QLabel *pictureLabel;

    // Characters still to produce in the current run.
    int amount = 0;
    PasswordGenerator generator;
};

} // namespace keymint
