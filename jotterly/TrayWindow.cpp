// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrayWindow.h"

#include "NoteProgram.h"
#include "NoteWindow.h"

#include "common/widgets/ClickLabel.h"
#include "common/widgets/Layout.h"
#include "common/widgets/TrayIcon.h"
#include "common/widgets/WindowKit.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QVBoxLayout>

namespace jotterly {

namespace {
// The icon is a resource path shared by the tray icon and the About picture.
const char *const kIcon = ":/jotterly/jotterly.svg";
} // namespace

// The hidden tray window doubles as the About box and owns the tray icon and its menu, so all
// three go away together. setInTray comes last, once the icon, tip, menu and connections are in
// place.
TrayWindow::TrayWindow(NoteProgram &program, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_program(program)
    , m_trayIcon(new kh::TrayIcon(this))
    , m_menu(new QMenu(QStringLiteral("mnuIMenu"), this))
{
    setObjectName(QStringLiteral("TrayWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("About Kestrelholm Jotterly"));
    // buildAbout places its frame at fixed positions inside this size: 120 + 3375 = 3495 of 3615
    // units across and 60 + 5010 = 5070 of 5175 down.
    setFixedSize(kh::sizeUnits(3615, 5175));
    buildAbout();

    m_menu->setObjectName(QStringLiteral("trayMenu"));
    // These actions also appear in the note's context menu when there is no tray, so they must
    // work without the tray menu being open.
    QAction *relocate = m_menu->addAction(QStringLiteral("Relocate"), this, &TrayWindow::relocateChosen);
    relocate->setObjectName(QStringLiteral("relocateItem"));
    QAction *about = m_menu->addAction(QStringLiteral("About..."), this, &TrayWindow::aboutChosen);
    about->setObjectName(QStringLiteral("aboutItem"));
    m_menu->addSeparator();
    QAction *exit = m_menu->addAction(QStringLiteral("Exit "), this, &TrayWindow::exitChosen);
    exit->setObjectName(QStringLiteral("exitItem"));

    m_trayIcon->setObjectName(QStringLiteral("trayIcon"));
    m_trayIcon->setIcon(QIcon(QString::fromLatin1(kIcon)));
    m_trayIcon->setTip(QStringLiteral("Kestrelholm Jotterly 1.0"));
    m_trayIcon->setMenu(m_menu);
    connect(m_trayIcon, &kh::TrayIcon::buttonEvent, this, &TrayWindow::trayIconPressed);
    // Where the tray has one activation and no buttons, it is the left click.
    connect(m_trayIcon, &kh::TrayIcon::activated, this, [this] { trayIconPressed(1); });
    // A host that draws the menu itself still loads the note as its owner
    // first (on a first run that opens the relocation window).
    connect(m_menu, &QMenu::aboutToShow, this, [this] { m_program.loadNote(); });
    m_trayIcon->setInTray(true);
}

// The frame has a fixed geometry, and a vertical layout inside it stacks the parts. The paragraph
// has stretch factor 1, so it takes the height the others leave.
void TrayWindow::buildAbout()
{
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("aboutFrame"));
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(kh::rectUnits(120, 60, 3375, 5010));

    auto *title = new QLabel(QStringLiteral(" Jotterly 1.0"), frame);
    title->setObjectName(QStringLiteral("lblTitle"));
    title->setFont(kh::designFont(QStringLiteral("Arial"), 18, true, true));

    auto *picture = new QLabel(frame);
    picture->setObjectName(QStringLiteral("picture"));
    picture->setPixmap(QIcon(QString::fromLatin1(kIcon)).pixmap(48, 48));
    picture->setAlignment(Qt::AlignCenter);

    auto *line = new QFrame(frame);
    line->setObjectName(QStringLiteral("aboutRule"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto *paragraph = new QLabel(frame);
    paragraph->setObjectName(QStringLiteral("aboutText"));
    paragraph->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    paragraph->setWordWrap(true);
    // %1 is filled with the preprocessor's build date.
    paragraph->setText(QStringLiteral("Kestrelholm Jotterly\n"
                                      "by the Kestrelholm desktop team\n"
                                      "2026 Kestrelholm\n"
                                      "Compiled %1\n\n"
                                      "Written for a desk covered in paper notes.\n\n"
                                      "This program is free.\n"
                                      "Download it from kestrelholm.example")
                           .arg(QStringLiteral(__DATE__)));

    auto *web = new QLabel(QStringLiteral("kestrelholm.example"), frame);
    web->setObjectName(QStringLiteral("webLabel"));
    web->setAlignment(Qt::AlignCenter);
    web->setFont(kh::designFont(QStringLiteral("Comic Sans MS"), 9, false, true));
    QPalette webPalette = web->palette();
    webPalette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    web->setPalette(webPalette);

    // okButton is a clickable label rather than a push button, styled in the design font and
    // colour. Its click only hides the window.
    okButton = new kh::ClickLabel(QStringLiteral("OK"), frame);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setAlignment(Qt::AlignCenter);
    okButton->setFont(kh::designFont(QStringLiteral("Comic Sans MS"), 12, true, true));
    okButton->setTextColor(QColor(255, 0, 0));
    connect(okButton, &kh::ClickLabel::clicked, this, &TrayWindow::okClicked);

    auto *layout = new QVBoxLayout(frame);
    layout->addWidget(title);
    layout->addWidget(picture);
    layout->addWidget(line);
    layout->addWidget(paragraph, 1);
    layout->addWidget(web);
    layout->addWidget(okButton);
}

// Button 1 shows the note. Button 2 loads the note first, and no menu follows when that load
// returns null because the relocation window opened instead. The menu is popped here only when the
// tray has not already shown it.
void TrayWindow::trayIconPressed(int button)
{
    if (button == 1)
        m_program.showNote();
    if (button == 2) {
        // The note window owns the menu, so it is loaded (hidden) first.
        if (m_program.loadNote() && !m_trayIcon->menuPoppedByTray())
            kh::TrayIcon::popUp(m_menu);
    }
}

void TrayWindow::relocateChosen()
{
    m_program.openRelocation();
}

void TrayWindow::aboutChosen()
{
    // The window is centred on the primary screen's free area only on its first showing. Later
    // showings keep wherever the user moved it. m_placed is set even without a screen, so this is
    // never retried.
    if (!m_placed) {
        if (QScreen *screen = QGuiApplication::primaryScreen()) {
            // create() makes the native window first, so frameGeometry has a real window to
            // measure before the move.
            create();
            QRect area(QPoint(0, 0), frameGeometry().size());
            area.moveCenter(screen->availableGeometry().center());
            move(area.topLeft());
        }
        m_placed = true;
    }
    kh::bringToFront(this);
}

void TrayWindow::exitChosen()
{
    m_program.exitProgram();
}

// Hiding rather than closing keeps the window loaded, and the tray icon and menu with it. A close
// would delete them all.
void TrayWindow::okClicked()
{
    hide();
}

// With WA_DeleteOnClose, accepting the close deletes the window. NoteProgram::windowGone then ends
// the program if no other window is left.
void TrayWindow::closeEvent(QCloseEvent *event)
{
    // The close box unloads the window, and the tray icon and menu with it.
    event->accept();
}

} // namespace jotterly
