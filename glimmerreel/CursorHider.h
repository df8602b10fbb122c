// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace glimmerreel {

// Hides the mouse cursor over the whole program; it is shown again by
// show() or, at the latest, when the hider goes away.
class CursorHider
{
public:
    CursorHider() = default;
    ~CursorHider();
    CursorHider(const CursorHider &) = delete;
    CursorHider &operator=(const CursorHider &) = delete;

    void hide();
    void show();
    bool isHidden() const { return m_hidden; }

private:
    bool m_hidden = false;
};

} // namespace glimmerreel
