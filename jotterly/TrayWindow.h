// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QMenu;
class QAction;

namespace kh {
class ClickLabel;
class TrayIcon;
} // namespace kh

namespace jotterly {

class NoteProgram;

// The program's start window, loaded hidden: it owns the tray icon and its
// menu, and shows itself only as the about window.
class TrayWindow : public QWidget
{
    Q_OBJECT
public:
    explicit TrayWindow(NoteProgram &program, QWidget *parent = nullptr);

    kh::TrayIcon *trayIcon() const { return m_trayIcon; }
    QMenu *menu() const { return m_menu; }

    // The tray icon's button event: 1 left, 2 right.
    void trayIconPressed(int button);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildAbout();
    void relocateChosen();
    void aboutChosen();
    void exitChosen();
    void okClicked();

    NoteProgram &m_program;
    kh::TrayIcon *m_trayIcon = nullptr;
    QMenu *m_menu = nullptr;
    kh::ClickLabel *okButton = nullptr;
    bool m_placed = false;
};

} // namespace jotterly
