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
const char *const kIcon = ":/jotterly/jotterly.svg";
} // namespace

TrayWindow::TrayWindow(NoteProgram &program, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_program(program)
    , cSysTray1(new kh::TrayIcon(this))
    , mnuimenu(new QMenu(QStringLiteral("mnuIMenu"), this))
{
    setObjectName(QStringLiteral("TrayWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("About Kestrelholm Jotterly"));
    setFixedSize(kh::sizeUnits(3615, 5175));
    buildAbout();

    mnuimenu->setObjectName(QStringLiteral("mnuimenu"));
    QAction *relocate = mnuimenu->addAction(QStringLiteral("Relocate"), this, &TrayWindow::mnuRelocate_Click);
    relocate->setObjectName(QStringLiteral("mnuRelocate"));
    QAction *about = mnuimenu->addAction(QStringLiteral("About..."), this, &TrayWindow::mnuabout_Click);
    about->setObjectName(QStringLiteral("mnuabout"));
    mnuimenu->addSeparator();
    QAction *exit = mnuimenu->addAction(QStringLiteral("Exit "), this, &TrayWindow::MnuExit_Click);
    exit->setObjectName(QStringLiteral("MnuExit"));

    cSysTray1->setObjectName(QStringLiteral("cSysTray1"));
    cSysTray1->setIcon(QIcon(QString::fromLatin1(kIcon)));
    cSysTray1->setTip(QStringLiteral("Kestrelholm Jotterly 1.0"));
    cSysTray1->setMenu(mnuimenu);
    connect(cSysTray1, &kh::TrayIcon::buttonEvent, this, &TrayWindow::cSysTray1_MouseDown);
    // Where the tray has one activation and no buttons, it is the left click.
    connect(cSysTray1, &kh::TrayIcon::activated, this, [this] { cSysTray1_MouseDown(1); });
    // A host that draws the menu itself still loads the note as its owner
    // first (on a first run that opens the relocation window).
    connect(mnuimenu, &QMenu::aboutToShow, this, [this] { m_program.loadNote(); });
    cSysTray1->setInTray(true);
}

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

    okButton = new kh::ClickLabel(QStringLiteral("OK"), frame);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setAlignment(Qt::AlignCenter);
    okButton->setFont(kh::designFont(QStringLiteral("Comic Sans MS"), 12, true, true));
    okButton->setTextColor(QColor(255, 0, 0));
    connect(okButton, &kh::ClickLabel::clicked, this, &TrayWindow::okButton_Click);

    auto *layout = new QVBoxLayout(frame);
    layout->addWidget(title);
    layout->addWidget(picture);
    layout->addWidget(line);
    layout->addWidget(paragraph, 1);
    layout->addWidget(web);
    layout->addWidget(okButton);
}

void TrayWindow::cSysTray1_MouseDown(int button)
{
    if (button == 1)
        m_program.showNote();
    if (button == 2) {
        // The note window owns the menu, so it is loaded (hidden) first.
        if (m_program.loadNote() && !cSysTray1->menuPoppedByTray())
            kh::TrayIcon::popUp(mnuimenu);
    }
}

void TrayWindow::mnuRelocate_Click()
{
    m_program.openRelocation();
}

void TrayWindow::mnuabout_Click()
{
    if (!m_placed) {
        if (QScreen *screen = QGuiApplication::primaryScreen()) {
            create();
            QRect area(QPoint(0, 0), frameGeometry().size());
            area.moveCenter(screen->availableGeometry().center());
            move(area.topLeft());
        }
        m_placed = true;
    }
    kh::bringToFront(this);
}

void TrayWindow::MnuExit_Click()
{
    m_program.exitProgram();
}

void TrayWindow::okButton_Click()
{
    hide();
}

void TrayWindow::closeEvent(QCloseEvent *event)
{
    // The close box unloads the window, and the tray icon and menu with it.
    event->accept();
}

} // namespace jotterly
