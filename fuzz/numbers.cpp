// Typed numbers: VbVal, ReadNumber, StrToInt2 and HalfWidth never fail, and agree.
#include "Text.h"

#include "common/Acelib.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = FuzzText(data, size);
    const QString ascii = HalfWidth(text);
    // HalfWidth replaces each UTF-16 unit with exactly one unit, so the length stays the same and
    // a second pass finds nothing to change.
    FUZZ_CHECK(ascii.size() == text.size());
    FUZZ_CHECK(HalfWidth(ascii) == ascii);

    const std::optional<double> number = ReadNumber(text);
    const double value = VbVal(text);
    FUZZ_CHECK(std::isfinite(value) || (number && std::isinf(*number) && value == *number));
    FUZZ_CHECK(number ? value == *number : value == 0.0);
    // ReadNumber applies HalfWidth itself, so converting the text first must not change the
    // result.
    FUZZ_CHECK(ReadNumber(ascii) == number);

    const int whole = StrToInt2(text);
    // StrToInt2 truncates the float-narrowed value, or gives 0, so it is never more than one away
    // from it in magnitude: "2.9" gives 2, within 3.9.
    FUZZ_CHECK(std::fabs(double(whole)) <= std::fabs(double(float(value))) + 1);
    return 0;
}
