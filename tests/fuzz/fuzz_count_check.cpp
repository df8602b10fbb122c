// SPDX-License-Identifier: GPL-3.0-or-later
// keymint's count box: whatever is typed or pasted, a count it accepts is
// one the generator can make, and every refusal has its message.
#include "FuzzCheck.h"

#include "keymint/CountCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    int value = -1;
    const keymint::CountCheck::Verdict verdict = keymint::CountCheck::check(text, &value);
    switch (verdict) {
    case keymint::CountCheck::Valid:
        FUZZ_CHECK(value >= 1 && value <= keymint::CountCheck::kLimit);
        break;
    case keymint::CountCheck::Empty:
        FUZZ_CHECK(text.isEmpty());
        break;
    default:
        FUZZ_CHECK(!keymint::CountCheck::message(verdict).isEmpty());
        break;
    }
    return 0;
}
