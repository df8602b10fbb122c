#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTextEdit;

namespace keymint {

// The about window: what the program is and who made it.
class FrmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit FrmAbout(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void createControls();
    void Cmdok_Click();

    QLabel *Image1;
    QLabel *lblAppname;
    QLabel *LblCreated;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *lblDate;
    QTextEdit *RichTextBox1;
    QPushButton *Cmdok;
};

} // namespace keymint
