// SPDX-License-Identifier: GPL-3.0-or-later
#include "PasswordGenerator.h"

#include <QRandomGenerator>

namespace keymint {

PasswordGenerator::PasswordGenerator(QRandomGenerator *source)
    : m_source(source ? source : QRandomGenerator::system())
{
}

PasswordGenerator::~PasswordGenerator()
{
    // Unused bytes could tell the characters of the next password.
    volatile quint32 *pool = m_pool.data();
    for (std::size_t i = 0; i < m_pool.size(); ++i)
        pool[i] = 0;
    m_bits = 0;
}

QChar PasswordGenerator::draw(CharSet set)
{
    switch (set) {
    case LettersOnly:
        return drawLetter();
    case NumbersOnly:
        return drawDigit();
    case LettersAndNumbers:
        m_coinflip = qint16(nextBit() + 1);
        return m_coinflip == 1 ? drawLetter() : drawDigit();
    }
    return drawLetter();
}

void PasswordGenerator::append(QString &text, int count, CharSet set)
{
    if (count <= 0)
        return;
    const qsizetype start = text.size();
    text.resize(start + count);
    QChar *out = text.data() + start;
    for (int i = 0; i < count; ++i)
        out[i] = draw(set);
}

QChar PasswordGenerator::drawLetter()
{
    m_asciinum = int(below(25)) + 1;
    m_asciinum = m_asciinum + 65;
    return QChar(m_asciinum);
}

QChar PasswordGenerator::drawDigit()
{
    m_asciinum = int(below(9)) + 1;
    return QChar('0' + m_asciinum);
}

// A uniform value 0 to limit - 1 (limit at most 256). Bytes at or above the
// largest multiple of limit are thrown away: folding them in with the modulo
// would make the first few characters of a set more likely than the rest.
quint32 PasswordGenerator::below(quint32 limit)
{
    const quint32 usable = 256 - 256 % limit;
    quint32 byte;
    do {
        byte = nextByte();
    } while (byte >= usable);
    return byte % limit;
}

// A coin takes one bit, not a whole byte: it halves the cost of the mixed mode.
quint32 PasswordGenerator::nextBit()
{
    if (m_bitsLeft == 0) {
        m_bits = nextByte();
        m_bitsLeft = 8;
    }
    const quint32 bit = m_bits & 1;
    m_bits >>= 1;
    --m_bitsLeft;
    return bit;
}

quint8 PasswordGenerator::nextByte()
{
    if (m_next == int(sizeof(m_pool))) {
        m_source->fillRange(m_pool.data(), m_pool.size());
        m_next = 0;
    }
    return reinterpret_cast<const quint8 *>(m_pool.data())[m_next++];
}

} // namespace keymint
