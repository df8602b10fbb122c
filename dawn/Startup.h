// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace dawn {

struct Edition;

// The start of either build, the edition chosen by its main(): one alarm
// window per user, a later start bringing it forward. Returns the exit status.
int start(int &argc, char **argv, const Edition &edition);

} // namespace dawn
