// SPDX-License-Identifier: GPL-3.0-or-later
#include "RelocationWindow.h"

#include "ProgramTitle.h"
#include "Settings.h"

#include "common/widgets/Layout.h"
#include "common/widgets/MsgBox.h"
#include "common/widgets/WindowKit.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace jotterly {

RelocationWindow::RelocationWindow(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , hintLabel(new QLabel(this))
    , doneButton(new QPushButton(QStringLiteral("Done"), this))
{
    setObjectName(QStringLiteral("RelocationWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Relocate Jotterly"));
    resize(kh::sizeUnits(3510, 2220));

    hintLabel->setObjectName(QStringLiteral("hintLabel"));
    hintLabel->setText(QStringLiteral("Position this window where you want Jotterly to appear. "
                                   "Also, you can resize this window to how you want Jotterly to look."));
    hintLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    hintLabel->setWordWrap(true);
    doneButton->setObjectName(QStringLiteral("doneButton"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(hintLabel);
    layout->addStretch();
    layout->addWidget(doneButton, 0, Qt::AlignHCenter);

    connect(doneButton, &QPushButton::clicked, this, &RelocationWindow::doneClicked);
}

void RelocationWindow::doneClicked()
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
