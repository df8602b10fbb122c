#pragma once

#include "Sandbox.h"
#include "TestClock.h"
#include "TestFiles.h"

#include "common/Clock.h"
#include "common/MsgBox.h"
#include "common/ProgramFolder.h"
#include "common/SettingsStore.h"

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
