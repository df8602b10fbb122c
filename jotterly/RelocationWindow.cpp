#include "Form2.h"

#include "ProgramTitle.h"
#include "Settings.h"

#include "common/Layout.h"
#include "common/MsgBox.h"
#include "common/WindowKit.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace jotterly {

Form2::Form2(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , Label1(new QLabel(this))
    , Command1(new QPushButton(QStringLiteral("Done"), this))
{
    setObjectName(QStringLiteral("Form2"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Relocate Jotterly"));
    resize(kh::sizeUnits(3510, 2220));

    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setText(QStringLiteral("Position this window where you want Jotterly to appear. "
                                   "Also, you can resize this window to how you want Jotterly to look."));
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setWordWrap(true);
    Command1->setObjectName(QStringLiteral("Command1"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addStretch();
    layout->addWidget(Command1, 0, Qt::AlignHCenter);

    connect(Command1, &QPushButton::clicked, this, &Form2::Command1_Click);
}

void Form2::Command1_Click()
{
    const QRect outer = frameGeometry();
    // Where the window system keeps places to itself (Wayland), the window
    // reads as standing at 0,0: the size is stored, and a place stored
    // before is kept. A first place is still needed to mark the note as
    // placed; the compositor decides where it shows.
    const bool placeKnown = kh::globalPlacesKnown();
    auto storePlace = [placeKnown](const QString &key, int pixels) {
        if (!placeKnown && !Settings::get(key).isEmpty())
            return true;
        return Settings::save(key, QString::number(kh::units(pixels)));
    };
    const bool stored = Settings::save(QStringLiteral("Width"), QString::number(kh::units(outer.width())))
        && Settings::save(QStringLiteral("Height"), QString::number(kh::units(outer.height())))
        && storePlace(QStringLiteral("Top"), outer.top())
        && storePlace(QStringLiteral("Left"), outer.left());
    if (!stored) {
        // Closing would lose the place the user just set.
        kh::MsgBox::show(this, QStringLiteral("The note's place and size could not be stored in the settings."),
                         programTitle(), kh::MsgBox::Exclamation);
        return;
    }
    close();
}

} // namespace jotterly
