// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace jotterly {

// The relocation window: the user drags and sizes it to where and how the
// note shall be; "Done" stores that place and size for the note.
class RelocationWindow : public QWidget
{
    Q_OBJECT
public:
    explicit RelocationWindow(QWidget *parent = nullptr);

private:
    void doneClicked();

    QLabel *hintLabel = nullptr;
    QPushButton *doneButton = nullptr;
};

} // namespace jotterly
