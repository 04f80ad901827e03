// The plant period and year as stored settings hold them, however damaged: reading them
// strictly gives the stored days or one AppError, leniently never fails, and the month
// step of the month selector moves the period by one month or refuses with AppError.
#include "Text.h"

#include "common/Acelib.h"
#include "common/AppError.h"
#include "common/PlantPeriod.h"

#include <QCoreApplication>

#include <memory>

namespace {

std::unique_ptr<TSettingsOverlay> g_settings; // nothing reaches a settings file

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_settings = std::make_unique<TSettingsOverlay>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int months = data[0] % 2 == 0 ? 1 : -1;
    const QString text = FuzzText(data + 1, size - 1);
    const int split = text.indexOf(QLatin1Char('|'));
    PutKeyValue(SettingName::PlantPeriod, split < 0 ? text : text.left(split));
    PutKeyValue(SettingName::PlantYear, split < 0 ? text : text.mid(split + 1));

    const TDateRange lenient = PlantPeriod(DateReading::Lenient);
    FUZZ_CHECK(lenient.start.isValid() && lenient.end.isValid());
    PlantYear(DateReading::Lenient);
    try {
        const TDateRange strict = PlantPeriod();
        FUZZ_CHECK(strict.start == lenient.start && strict.end == lenient.end);
    } catch (const AppError &) {
    }
    try {
        const QDate before = PlantPeriodStart(DateReading::Lenient);
        const QDate next = StepPlantPeriod(months);
        FUZZ_CHECK(next.isValid());
        const int moved = (next.year() - before.year()) * 12 + next.month() - before.month();
        FUZZ_CHECK(moved == months);
        FUZZ_CHECK(PlantPeriodStart() == next);
        RollPlantYear(months, next);
        PlantYear();
    } catch (const AppError &) {
    }
    return 0;
}
