#pragma once
// The number and date texts that the screens and printed reports show.
#include "common/Currency.h"

#include <QDate>
#include <QString>
#include <QtGlobal>

#include <concepts>

// One value formatted by a pattern "%[W][.P]T": T is
//   n  fixed point with P decimals (2 when omitted) and ',' between thousands: "1,234.50";
//   f  fixed point with P decimals (2 when omitted), no separators: "1234.50";
//   d  (whole numbers only) the digits, zero-padded to at least P: "%.3d" of 4 is "004".
// W is a minimum width, reached by padding with spaces on the left. The value is rounded
// to P places on its decimal value, a half going away from zero: a double as its 15
// significant digits (2.675 with "%1.2f" gives "2.68"), a Currency exactly. Negative
// values start with '-'; a value that rounds to zero has no sign ("0.00"). Any other
// pattern, and "d" for a double or a Currency, throws AppError.
QString Format(const char *pattern, double value);
QString Format(const char *pattern, Currency value);
QString Format(const char *pattern, qint64 value);
template <std::integral T>
QString Format(const char *pattern, T value)
{
    return Format(pattern, static_cast<qint64>(value));
}

// The general text of a double: up to 15 significant digits, no trailing zeros and no
// point for a whole number ("12.5", "3", "0.1", "-0.5"); scientific form ("1E-6",
// "1.5E15") only when the decimal exponent is below -5 or at least 15. "NAN", "INF" and
// "-INF" for the values that are not numbers.
QString FloatToStr(double value);

// A date formatted by a pattern of these tokens (letters in either case):
//   yyyy year, four digits      yy  year, last two digits
//   mm   month, two digits      m   month without leading zero
//   dd   day, two digits        d   day without leading zero
//   gg   Japanese era name (令和)
//   ee   year of the era, two digits, e year of the era without leading zero
// Every other character stands for itself: "gg e 年度" gives "令和 6 年度" for 2024-04-01.
// The era is that of the Japanese calendar on that day, so 2019-04-30 is 平成31 and
// 2019-05-01 令和1. An invalid date gives empty text.
QString FormatDateTime(const QString &pattern, QDate date);
