/*
 * Reads and writes the two settings that hold the plant month and the plant year as TAB-joined
 * date pairs. Every reader goes through ReadDate, which picks one field of the pair and parses it
 * strictly or leniently. Every writer joins its pair with JoinRange and stores it with
 * PutKeyValue. RollPlantYear takes as next the start that StepPlantPeriod returns.
 */
#include "common/PlantPeriod.h"

#include "common/Acelib.h"
#include "common/AppError.h"
#include "common/Formats.h"
#include "common/RegistryUtility.h"

namespace {

QDate ReadDate(const QString &name, int field, DateReading reading)
{
    const QString text = GetSeparatedStr(GetKeyValue(name), kTab, field);
    if (reading == DateReading::Lenient)
        return VbDateValue(text);
    try {
        return StrToDate(text);
    } catch (const AppError &) {
        throw AppError(QStringLiteral("設定「%1」の日付 '%2' が読めません。"
                                      "メインメニューの 環境設定 > 期間の設定 で直してください。")
                           .arg(name, text));
    }
}

TDateRange ReadRange(const QString &name, DateReading reading)
{
    return {ReadDate(name, 1, reading), ReadDate(name, 2, reading)};
}

} // namespace

QString JoinRange(const QDate &start, const QDate &end)
{
    return DateToStr(start) + kTab + DateToStr(end);
}

TDateRange PlantPeriod(DateReading reading)
{
    return ReadRange(SettingName::PlantPeriod, reading);
}

TDateRange PlantYear(DateReading reading)
{
    return ReadRange(SettingName::PlantYear, reading);
}

QDate PlantPeriodStart(DateReading reading)
{
    return ReadDate(SettingName::PlantPeriod, 1, reading);
}

QDate PlantYearStart(DateReading reading)
{
    return ReadDate(SettingName::PlantYear, 1, reading);
}

void PutPlantPeriod(const QDate &start, const QDate &end)
{
    PutKeyValue(SettingName::PlantPeriod, JoinRange(start, end));
}

void PutPlantYear(const QDate &start, const QDate &end)
{
    PutKeyValue(SettingName::PlantYear, JoinRange(start, end));
}

QDate PutPlantMonth(const QDate &day)
{
    const QDate first(day.year(), day.month(), 1);
    PutPlantPeriod(first, NextSimebi(first));
    return first;
}

void PutPlantYearFrom(const QDate &start)
{
    PutPlantYear(start, NendoSimebi(start));
}

QDate StepPlantPeriod(int months)
{
    // Read leniently, so an unreadable stored period still steps, from the empty date, instead of
    // stopping the selector with an error.
    const QDate current = PlantPeriodStart(DateReading::Lenient);
    // Stepping from the first of the month means no month is skipped; the start day is put back
    // afterwards and clamped. A 2024-01-31 start stepped by +1 gives qMin(31, 29), so the new
    // start is 2024-02-29.
    const QDate first = MonthAdd(QDate(current.year(), current.month(), 1), months);
    const QDate next(first.year(), first.month(), qMin(current.day(), first.daysInMonth()));
    PutPlantPeriod(next, NextSimebi(next));
    return next;
}

void RollPlantYear(int months, const QDate &next)
{
    if (months < 0) {
        const QDate start = PlantYearStart();
        // Moving back, with a stored start of 2024-04-01 and next 2024-03-01, the year becomes
        // 2023-04-01..2024-03-31.
        if (start > next)
            PutPlantYear(EncodeDate(start.year() - 1, start.month(), start.day()),
                         EncodeDate(start.year(), start.month(), start.day()).addDays(-1));
    } else {
        const QDate end = ReadDate(SettingName::PlantYear, 2, DateReading::Strict);
        // Moving forward, the new year is built from the stored start alone, one year on, whatever
        // the stored end was; one call moves the year by at most one year.
        if (end < next) {
            const QDate start = PlantYearStart();
            PutPlantYear(EncodeDate(start.year() + 1, start.month(), start.day()),
                         EncodeDate(start.year() + 2, start.month(), start.day()).addDays(-1));
        }
    }
}

QString DispPlantDate()
{
    return FormatDateTime(QStringLiteral("yyyy年mm月"), PlantPeriodStart());
}
