// SPDX-License-Identifier: GPL-3.0-or-later
#include "AlarmTone.h"

#include "ToneSamples.h"
#include "Wav.h"

#include <QtEndian>

namespace kh::AlarmTone {

QByteArray wavBytes()
{
    const std::vector<int16_t> samples = ToneSamples::cycle();
    // Each 16-bit sample takes two bytes, stored little-endian as WAV requires, whatever the
    // machine's byte order.
    QByteArray pcm(int(samples.size() * 2), Qt::Uninitialized);
    for (size_t i = 0; i < samples.size(); ++i)
        qToLittleEndian(samples[i], pcm.data() + 2 * i);
    return wavFromPcm16(pcm, ToneSamples::kRate);
}

} // namespace kh::AlarmTone
