// Typed and stored dates: VbDateValue never fails and gives a real day; StrToDate either
// gives the day VbDateValue gives or refuses with AppError.
#include "Text.h"

#include "common/Acelib.h"
#include "common/AppError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = FuzzText(data, size);
    const QDate lenient = VbDateValue(text);
    FUZZ_CHECK(lenient.isValid());
    try {
        const QDate strict = StrToDate(text);
        FUZZ_CHECK(strict.isValid() && strict == lenient);
        FUZZ_CHECK(StrToDate(DateToStr(strict)) == strict);
    } catch (const AppError &) {
    }
    return 0;
}
