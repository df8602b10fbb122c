// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTextEdit;

namespace keymint {

// The about window: what the program is and who made it.
class AboutWindow : public QDialog
{
    Q_OBJECT
public:
    explicit AboutWindow(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void createControls();
    void okClicked();

    QLabel *pictureLabel;
    QLabel *appNameLabel;
    QLabel *createdLabel;
    QLabel *webLabel;
    QLabel *mailLabel;
    QLabel *dateLabel;
    QTextEdit *aboutText;
    QPushButton *okButton;
};

} // namespace keymint
