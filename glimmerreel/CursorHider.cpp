// SPDX-License-Identifier: GPL-3.0-or-later
#include "CursorHider.h"

#include <QCursor>
#include <QGuiApplication>

namespace glimmerreel {

CursorHider::~CursorHider()
{
    // Restores the cursor if it is still hidden; otherwise show() does nothing.
    show();
}

void CursorHider::hide()
{
    // Qt stacks override cursors, so the flag keeps each push paired with exactly one restore.
    if (m_hidden)
        return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    m_hidden = true;
}

void CursorHider::show()
{
    if (!m_hidden)
        return;
    QGuiApplication::restoreOverrideCursor();
    m_hidden = false;
}

} // namespace glimmerreel
