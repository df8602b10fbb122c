// SPDX-License-Identifier: GPL-3.0-or-later
#include "dawn/Edition.h"
#include "dawn/Startup.h"

int main(int argc, char *argv[])
{
    // Same start as the other build; only the edition passed differs.
    return dawn::start(argc, argv, dawn::Edition::dawnchorus());
}
