#pragma once

#include <QWidget>
#include <QPointer>

namespace wakesong {

// The about window: fixed texts over a picture and an "Ok" button.
// Created on opening, destroyed on closing; it never blocks.
class FrmAbout : public QWidget
{
    Q_OBJECT
public:
    explicit FrmAbout(QWidget *parent = nullptr);

    // Opens the window (or raises the open one) and returns it.
    static FrmAbout *open();
    static FrmAbout *instance();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static QPointer<FrmAbout> s_open;
};

} // namespace wakesong
