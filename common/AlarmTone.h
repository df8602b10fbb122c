#pragma once

#include <QByteArray>
#include <QString>

namespace kh {

// The built-in alarm tone: a beeping pattern made in code, so an alarm can
// always sound, even when every file of a playlist is gone.
namespace AlarmTone {

// One cycle of the pattern as a 16-bit mono WAV file image.
QByteArray wavBytes();
// A file holding wavBytes(), written once per process into a private
// temporary folder (the media backend plays files). Empty text on failure.
QString file();

} // namespace AlarmTone

} // namespace kh
