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

    kh::TrayIcon *trayIcon() const { return cSysTray1; }
    QMenu *menu() const { return mnuimenu; }

    // The tray icon's button event: 1 left, 2 right.
    void cSysTray1_MouseDown(int button);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildAbout();
    void mnuRelocate_Click();
    void mnuabout_Click();
    void MnuExit_Click();
    void okButton_Click();

    NoteProgram &m_program;
    kh::TrayIcon *cSysTray1 = nullptr;
    QMenu *mnuimenu = nullptr;
    kh::ClickLabel *okButton = nullptr;
    bool m_placed = false;
};

} // namespace jotterly
