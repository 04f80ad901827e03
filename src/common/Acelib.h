#pragma once
// Date, text and number helpers shared by every screen: closing days of periods and plant
// years, fields of TAB-joined texts, lenient parsing of typed numbers and dates, rounding.
//
// Dates are QDate. The "empty date" (a date value of 0, what lenient parsing gives for
// text that is not a date) is 30 December 1899.
#include "common/Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// The empty date, 1899-12-30.
QDate EmptyDate();

// The separator of TAB-joined texts: settings ranges, supplier lists, the stored lines of
// the previous-year shipments and of the meters.
inline const QString kTab = QStringLiteral("\t");

// Field n (1-based) of s split at every sep: "a\tb" gives "a" for 1, "b" for 2 and ""
// for 3. A trailing separator ends in an empty field; empty s, n < 1 and missing fields
// give empty text. An empty sep does not split.
QString GetSeparatedStr(const QString &s, const QString &sep, int n);

// Items 1, 2, … of a TAB-joined list (a supplier's materials or members), at most limit of
// them, up to the first empty one: "a\tb\t\tc" gives a, b.
QStringList SplitTabList(const QString &joined, int limit);

// The date y-m-d; throws AppError when there is no such day (2023/02/29, 2024/13/01).
QDate EncodeDate(int y, int m, int d);

// The closing day of the period that starts on d: the day before the same day of the
// next month, that day clamped to the next month's length. 2024-02-01 -> 2024-02-29,
// 2024-01-21 -> 2024-02-20, 2023-01-31 -> 2023-02-27.
QDate NextSimebi(QDate d);

// The closing day of the year that starts on d: NextSimebi of d moved 11 months forward.
// 2024-04-01 -> 2025-03-31. Throws AppError when d's day does not exist 11 months on.
QDate NendoSimebi(QDate d);

// d moved n months (n may be negative), day of month kept. Throws AppError when that day
// does not exist in the target month.
QDate MonthAdd(QDate d, int n);

int Year(QDate d);
int Month(QDate d);
int Day(QDate d);

// The text with full-width letters, digits and signs (as the Japanese input method types
// them: "１２", "－３．５", "１，２３４", "２０２４／０４／０１"), the ideographic space and the
// minus sign "−" turned into their ASCII forms. Every reading of typed numbers and dates
// goes through it.
QString HalfWidth(const QString &text);

// Lenient number: the minus signs, full stops and digits 0-9 of the text (after HalfWidth),
// in order, read as a decimal number; everything else (spaces, thousands commas, units)
// is ignored. "1,234.5" -> 1234.5, " 12 kg" -> 12, "１２" -> 12. Nothing when they do not
// form a number: empty text, "abc", "-", "1.2.3", "12-3".
std::optional<double> ReadNumber(const QString &text);

// ReadNumber, with 0 for text that does not form a number.
double VbVal(const QString &text);

// VbVal of the text narrowed to single precision, then truncated toward zero: "2.9" -> 2,
// "-2.9" -> -2. A value outside the int range gives 0, like any other unusable text.
int StrToInt2(const QString &text);

// Lenient date (after HalfWidth): "yyyy/mm/dd", "yyyy/m/d" or "yyyy-mm-dd", optionally
// followed by a time "hh:mm" or "hh:mm:ss" which is dropped. Empty text and anything else
// give EmptyDate().
QDate VbDateValue(const QString &text);

// Strict short date "yyyy/mm/dd" (also "yyyy/m/d"); throws AppError for anything else.
QDate StrToDate(const QString &text);

// The short date text "yyyy/mm/dd".
QString DateToStr(QDate d);

// x rounded to n decimal places. The settings value "RoundON" is read on every call:
// "TRUE" rounds a half to the even neighbour on the binary value (0.125 -> 0.12 and
// 1.0005 -> 1.0, that double lying just below the half); otherwise a half goes away from
// zero after 1e-12 has been added to the signed x, so that a positive value just below a
// half still rounds up (1.0005 -> 1.001) while a negative half rounds toward zero
// (-0.125 -> -0.12).
double VbRound(double x, int n);

// The remainder of a ÷ b with the sign of a: Amari(10, 3) = 1, Amari(-7, 3) = -1.
// Throws AppError when b is 0.
Currency Amari(Currency a, Currency b);

enum class SpecialFolder {
    CommonAppData, // application data shared by all users of the machine
};

// The folder's path, without a trailing separator. For CommonAppData: on Windows the
// ProgramData folder; elsewhere the user's data folder ($XDG_DATA_HOME, by default
// ~/.local/share), as these systems keep application data per user.
QString GetSpecialFolder(SpecialFolder folder);

// The version string "FileVersion" or "ProductVersion" of this program's file (fileName
// being its path or its bare name "pMelsuto", "pMelsuto.exe"): the version the program
// was built as, e.g. "0.1.0.1". Empty text for any other file or key.
QString GetVerInfo(const QString &fileName, const QString &key);
QString GetVerSionInfo(const QString &fileName, const QString &key);
