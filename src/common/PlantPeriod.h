#pragma once
// The plant month and the plant year as the settings keep them, in one place: the names of
// the settings values, the TAB that joins the two dates of a range, reading and writing
// the ranges, and the month step of the month selector with the roll of the plant year.
//
// "プラント期間" (plant period) and "プラント年度" (plant year) each hold "yyyy/mm/dd" TAB
// "yyyy/mm/dd". Every screen reads them through here, so an unreadable value gives the
// same message wherever it is met.
#include "common/Acelib.h"
#include "common/RegistryUtility.h"

#include <QDate>
#include <QString>

struct TDateRange {
    QDate start;
    QDate end;
};

// "start TAB end" with both dates as "yyyy/mm/dd".
QString JoinRange(const QDate &start, const QDate &end);

// How a stored date is read: strictly (a value that is not a date raises AppError naming
// the setting and telling where to mend it), or leniently (it reads as the empty date
// 1899/12/30, as typed numbers and dates are read).
enum class DateReading { Strict, Lenient };

TDateRange PlantPeriod(DateReading reading = DateReading::Strict);
TDateRange PlantYear(DateReading reading = DateReading::Strict);
// Only the first date of the range (the second is not read).
QDate PlantPeriodStart(DateReading reading = DateReading::Strict);
QDate PlantYearStart(DateReading reading = DateReading::Strict);

// Stores the plant period start..end / the plant year start..end.
void PutPlantPeriod(const QDate &start, const QDate &end);
void PutPlantYear(const QDate &start, const QDate &end);
// Stores the calendar month of day as the plant period: its first to its last day.
// Returns the first day.
QDate PutPlantMonth(const QDate &day);
// Stores the plant year that starts on start: start to NendoSimebi(start).
void PutPlantYearFrom(const QDate &start);

// The month step of "◀" (months = -1) and "▶" (+1), on the stored values:
//  - the stored period moves by months keeping its start day (a closing-day cycle such as
//    the 21st stays); a day the new month lacks becomes that month's last day;
//  - the returned day is the new period start.
// The plant year is not touched: see RollPlantYear.
QDate StepPlantPeriod(int months);

// Moves the stored plant year by one year when next (a new period start after a step of
// months) has left it: back when next lies before its start, forward when after its end.
void RollPlantYear(int months, const QDate &next);

// The plant month as "yyyy年mm月" (the first date of "プラント期間").
QString DispPlantDate();
