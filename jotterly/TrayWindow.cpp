#include "Loader.h"

#include "Form1.h"
#include "NoteProgram.h"

#include "common/ClickLabel.h"
#include "common/Layout.h"
#include "common/TrayIcon.h"
#include "common/WindowKit.h"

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

Loader::Loader(NoteProgram &program, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_program(program)
    , cSysTray1(new kh::TrayIcon(this))
    , mnuimenu(new QMenu(QStringLiteral("mnuIMenu"), this))
{
    setObjectName(QStringLiteral("Loader"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("About Kestrelholm Jotterly"));
    setFixedSize(kh::sizeUnits(3615, 5175));
    buildAbout();

    mnuimenu->setObjectName(QStringLiteral("mnuimenu"));
    QAction *relocate = mnuimenu->addAction(QStringLiteral("Relocate"), this, &Loader::mnuRelocate_Click);
    relocate->setObjectName(QStringLiteral("mnuRelocate"));
    QAction *about = mnuimenu->addAction(QStringLiteral("About..."), this, &Loader::mnuabout_Click);
    about->setObjectName(QStringLiteral("mnuabout"));
    mnuimenu->addSeparator();
    QAction *exit = mnuimenu->addAction(QStringLiteral("Exit "), this, &Loader::MnuExit_Click);
    exit->setObjectName(QStringLiteral("MnuExit"));

    cSysTray1->setObjectName(QStringLiteral("cSysTray1"));
    cSysTray1->setIcon(QIcon(QString::fromLatin1(kIcon)));
    cSysTray1->setTip(QStringLiteral("Kestrelholm Jotterly 1.0"));
    cSysTray1->setMenu(mnuimenu);
    connect(cSysTray1, &kh::TrayIcon::buttonEvent, this, &Loader::cSysTray1_MouseDown);
    // Where the tray has one activation and no buttons, it is the left click.
    connect(cSysTray1, &kh::TrayIcon::activated, this, [this] { cSysTray1_MouseDown(1); });
    // A host that draws the menu itself still loads the note as its owner
    // first (on a first run that opens the relocation window).
    connect(mnuimenu, &QMenu::aboutToShow, this, [this] { m_program.loadNote(); });
    cSysTray1->setInTray(true);
}

void Loader::buildAbout()
{
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(kh::rectUnits(120, 60, 3375, 5010));

    auto *title = new QLabel(QStringLiteral(" Jotterly 1.0"), frame);
    title->setObjectName(QStringLiteral("lblTitle"));
    title->setFont(kh::designFont(QStringLiteral("Arial"), 18, true, true));

    auto *picture = new QLabel(frame);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(QIcon(QString::fromLatin1(kIcon)).pixmap(48, 48));
    picture->setAlignment(Qt::AlignCenter);

    auto *line = new QFrame(frame);
    line->setObjectName(QStringLiteral("Frame2"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto *paragraph = new QLabel(frame);
    paragraph->setObjectName(QStringLiteral("Label2"));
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
    web->setObjectName(QStringLiteral("Label4"));
    web->setAlignment(Qt::AlignCenter);
    web->setFont(kh::designFont(QStringLiteral("Comic Sans MS"), 9, false, true));
    QPalette webPalette = web->palette();
    webPalette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    web->setPalette(webPalette);

    Label3 = new kh::ClickLabel(QStringLiteral("OK"), frame);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setFont(kh::designFont(QStringLiteral("Comic Sans MS"), 12, true, true));
    Label3->setTextColor(QColor(255, 0, 0));
    connect(Label3, &kh::ClickLabel::clicked, this, &Loader::Label3_Click);

    auto *layout = new QVBoxLayout(frame);
    layout->addWidget(title);
    layout->addWidget(picture);
    layout->addWidget(line);
    layout->addWidget(paragraph, 1);
    layout->addWidget(web);
    layout->addWidget(Label3);
}

void Loader::cSysTray1_MouseDown(int button)
{
    if (button == 1)
        m_program.showNote();
    if (button == 2) {
        // The note window owns the menu, so it is loaded (hidden) first.
        if (m_program.loadNote() && !cSysTray1->menuPoppedByTray())
            kh::TrayIcon::popUp(mnuimenu);
    }
}

void Loader::mnuRelocate_Click()
{
    m_program.openRelocation();
}

void Loader::mnuabout_Click()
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

void Loader::MnuExit_Click()
{
    m_program.exitProgram();
}

void Loader::Label3_Click()
{
    hide();
}

void Loader::closeEvent(QCloseEvent *event)
{
    // The close box unloads the window, and the tray icon and menu with it.
    event->accept();
}

} // namespace jotterly
