// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Sandbox.h"
#include "TestClock.h"
#include "TestFiles.h"

#include "common/core/Clock.h"
#include "common/core/ProgramFolder.h"
#include "common/core/SettingsStore.h"
#include "common/widgets/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

// A fresh program folder and settings store for each test, and the dialog
// seams in test mode.
using OptionsSandbox = khtest::Sandbox;
using khtest::readBytes;
using khtest::writeBytes;
using khtest::writeWav;
