// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// A promise of the code under test that an input broke: the run ends so the
// fuzzer keeps the input, and the replay test fails on it.
#define FUZZ_CHECK(cond)                                                                                       \
    do {                                                                                                       \
        if (!(cond)) {                                                                                         \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__);                \
            std::abort();                                                                                      \
        }                                                                                                      \
    } while (0)

namespace fuzz {

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The input as `count` pieces split at NUL bytes, the last taking the rest.
inline QList<QByteArray> pieces(const QByteArray &input, int count)
{
    QList<QByteArray> out;
    qsizetype from = 0;
    for (int i = 0; i < count; ++i) {
        const qsizetype nul = i + 1 < count ? input.indexOf('\0', from) : -1;
        const qsizetype end = nul < 0 ? input.size() : nul;
        out << input.mid(from, end - from);
        from = nul < 0 ? input.size() : nul + 1;
    }
    return out;
}

// The input as `count` texts: UTF-8 pieces split at NUL bytes, the last
// taking the rest; missing pieces are empty.
inline QStringList texts(const QByteArray &input, int count)
{
    QStringList out;
    for (const QByteArray &piece : pieces(input, count))
        out << QString::fromUtf8(piece);
    return out;
}

} // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
