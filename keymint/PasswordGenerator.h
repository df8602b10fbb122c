// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

class QRandomGenerator;

namespace keymint {

// Draws the characters of a password: letters B to Z, digits 1 to 9, or a
// coin flip between the two for each character.
class PasswordGenerator
{
public:
    enum CharSet { LettersOnly = 0, NumbersOnly = 1, LettersAndNumbers = 2 };

    // The operating system's secure generator unless a test hands in its own.
    explicit PasswordGenerator(QRandomGenerator *source = nullptr);
    ~PasswordGenerator();
    PasswordGenerator(const PasswordGenerator &) = delete;
    PasswordGenerator &operator=(const PasswordGenerator &) = delete;

    QChar draw(CharSet set);
    // Appends count characters to text, in time proportional to count.
    void append(QString &text, int count, CharSet set);

private:
    QChar drawLetter();
    QChar drawDigit();
    quint32 below(quint32 limit);
    quint32 nextBit();
    quint8 nextByte();

    QRandomGenerator *m_source;
    // Random bytes are fetched in bulk: one system call per draw would cost
    // more than the whole rest of a long password.
    std::array<quint32, 1024> m_pool{};
    int m_next = int(sizeof(m_pool));
    quint32 m_bits = 0;
    int m_bitsLeft = 0;
    // The value of the last draw: 66 to 90 for a letter, 1 to 9 for a digit.
    int m_asciinum = 0;
    // The last coin of the mixed mode: 1 a letter, 2 a digit.
    qint16 m_coinflip = 0;
};

} // namespace keymint
