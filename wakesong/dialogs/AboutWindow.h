// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <QPointer>

namespace wakesong {

// The about window: fixed texts over a picture and an "Ok" button.
// Created on opening, destroyed on closing; it never blocks.
class AboutWindow : public QWidget
{
    Q_OBJECT
public:
    explicit AboutWindow(QWidget *parent = nullptr);

    // Opens the window (or raises the open one) and returns it.
    static AboutWindow *open();
    static AboutWindow *instance();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static QPointer<AboutWindow> s_open;
};

} // namespace wakesong
