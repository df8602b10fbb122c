// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;

namespace kh {
class ClickLabel;
}

namespace glimmerreel {

class FolderList;

// The setup: the picture folder and the seconds between pictures. Browse
// slides a panel with a drive list and a folder list open to the right;
// Select slides it closed. Ok stores both and closes; Cancel only closes.
class SetupWindow : public QDialog
{
    Q_OBJECT
public:
    explicit SetupWindow(QWidget *parent = nullptr);

    // The outer width in 1/1440 inch, as the slide changes it.
    int formWidth() const { return m_width; }

    // Closed and open: the designed widths stepped by 100 until past 5360
    // going in and 7770 going out.
    static constexpr int kClosedWidth = 5265;
    static constexpr int kOpenWidth = 7865;

private:
    void load();
    void setFormWidth(int units);
    void folderChosen(const QString &path);
    void driveChosen();
    void browseClicked();
    void selectClicked();
    void okClicked();
    void cancelClicked();

    // Outline, caption and click area of one drawn button.
    struct DrawnButton {
        QFrame *shape;
        QLabel *caption;
        kh::ClickLabel *area;
    };
    DrawnButton drawnButton(const QString &text, const QRect &place, const char *shapeName, const char *areaName);
    void line(int x1, int y1, int x2, int y2);
    // What the slide reveals, in the order it is shown and hidden.
    QList<QWidget *> panel() const;

    int m_width = kClosedWidth;

    QLineEdit *folderBox;
    QLineEdit *intervalBox;
    QComboBox *driveList;
    FolderList *folderList;
    DrawnButton m_selectButton;
};

} // namespace glimmerreel
