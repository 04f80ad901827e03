// Number and date texts.
#include "common/Formats.h"

#include "common/AppError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The n patterns add thousands separators and the f patterns do not. Both round half away from
// zero on the decimal value, so the binary 2.675, which is stored just below the half, still
// prints as 2.68.
TEST(FormatDouble, RoundsHalfAwayFromZeroOnTheDecimalValue)
{
    const struct {
        const char *pattern;
        double value;
        const char *expected;
    } cases[] = {
        {"%1.2n", 1234.5, "1,234.50"},
        {"%1.2n", -1234.5, "-1,234.50"},
        {"%1.0n", 1234567.5, "1,234,568"},
        {"%1.0n", 999.5, "1,000"},                 // the carry adds a group
        {"%1.0n", 999.4, "999"},
        {"%1.1n", 0.05, "0.1"},
        {"%1.3n", 12345.678, "12,345.678"},
        {"%1.3n", -123456.0, "-123,456.000"},      // no separator after the sign
        {"%1.5n", 0.412345, "0.41235"},
        {"%1.2n", 999999.995, "1,000,000.00"},
        {"%1.2n", 123456789012.345, "123,456,789,012.35"},
        {"%1.2f", 2.675, "2.68"},                  // stored just below the half
        {"%1.2f", 1.005, "1.01"},
        {"%1.2f", 0.125, "0.13"},
        {"%1.2f", -0.125, "-0.13"},
        {"%1.1f", 1.05, "1.1"},
        {"%1.3f", 1234.5, "1234.500"},
        {"%1.3f", 0.0005, "0.001"},
        {"%1.2f", -0.004, "0.00"},                 // rounds to zero: no sign
        {"%1.2f", -0.0, "0.00"},
        {"%1.0n", -0.4, "0"},
        {"%1.2f", 1e20, "100000000000000000000.00"},
        {"%.1f", 2.25, "2.3"},
        {"%n", 1234.5, "1,234.50"},                // two places when none are given
        {"%8.2f", 3.14159, "    3.14"},            // minimum width, padded on the left
        {"%10.1n", -1234.56, "  -1,234.6"},
        {"%2.2f", 1234.5, "1234.50"},              // a width is only a minimum
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + std::to_string(c.value));
        EXPECT_EQ(Format(c.pattern, c.value).toStdString(), c.expected);
    }
}

// The Currency overload rounds the exact raw value. Raw 26750 is exactly 2.675, so it prints 2.68.
// Raw -4 (-0.0004) rounds to zero and loses its sign. kMax at no places carries to ...478.
TEST(FormatCurrency, RoundsTheExactValueHalfAwayFromZero)
{
    const struct {
        const char *pattern;
        qint64 raw;
        const char *expected;
    } cases[] = {
        {"%1.2n", 12345000, "1,234.50"},
        {"%1.2f", 26750, "2.68"},
        {"%1.2f", 1250, "0.13"},
        {"%1.2f", -1250, "-0.13"},
        {"%1.3f", 5, "0.001"},
        {"%1.3f", -4, "0.000"},
        {"%1.1f", -15000, "-1.5"},
        {"%1.5n", 4123, "0.41230"},
        {"%1.0n", std::numeric_limits<qint64>::max(), "922,337,203,685,478"},
        {"%1.4f", std::numeric_limits<qint64>::min(), "-922337203685477.5808"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + std::to_string(c.raw));
        EXPECT_EQ(Format(c.pattern, Currency::FromRaw(c.raw)).toStdString(), c.expected);
    }
}

// %.Pd pads the digits with zeros to P places after any sign, so -5 becomes -005. The integer
// overload also accepts the n and f patterns and shows zeros for the fraction.
TEST(FormatInteger, PadsToThePrecisionAndAcceptsFixedPatterns)
{
    const struct {
        const char *pattern;
        qint64 value;
        const char *expected;
    } cases[] = {
        {"%.2d", 1, "01"},
        {"%.3d", 4, "004"},
        {"%.2d", 123, "123"},
        {"%d", -5, "-5"},
        {"%.3d", -5, "-005"},
        {"%5d", 42, "   42"},
        {"%d", std::numeric_limits<qint64>::min(), "-9223372036854775808"},
        {"%1.0n", 1234567, "1,234,567"},
        {"%1.2f", -5, "-5.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(Format(c.pattern, c.value).toStdString(), c.expected);
    }
    // The sort key of a member and a supplier order, from plain ints.
    EXPECT_EQ(Format("%.2d", 1) + Format("%.3d", 4), QStringLiteral("01004"));
}

TEST(Format, RejectsUnsupportedPatterns)
{
    // These are rejected, in order: an empty pattern, a bare %, no letter, an unknown letter, no
    // %, text after the pattern, text before it, a dot with no digits, and a three-digit width.
    // Each is refused by both the double and the integer overloads.
    for (const char *pattern : {"", "%", "%1.2", "%1.2x", "1.2f", "%1.2fx", "x%1.2f", "%1.f", "%123.2f"}) {
        SCOPED_TRACE(pattern);
        EXPECT_THROW(Format(pattern, 1.5), AppError);
        EXPECT_THROW(Format(pattern, qint64(1)), AppError);
    }
    EXPECT_THROW(Format(static_cast<const char *>(nullptr), 1.5), AppError);
    // Whole-number patterns do not take fractions.
    EXPECT_THROW(Format("%d", 1.5), AppError);
    EXPECT_THROW(Format("%.2d", Currency::FromInt(1)), AppError);
}

TEST(Format, ShowsDoublesThatAreNotNumbers)
{
    // NaN and infinities ignore the pattern and print as upper-case words.
    EXPECT_EQ(Format("%1.2f", std::nan("")), QStringLiteral("NAN"));
    EXPECT_EQ(Format("%1.2n", -std::numeric_limits<double>::infinity()), QStringLiteral("-INF"));
}

// FloatToStr keeps at most 15 significant digits, which is why 0.1 + 0.2 shows as 0.3. It writes
// plain decimals from 0.00001 up to 15 integer digits and uses E notation outside that range.
// Negative zero prints as 0.
TEST(FloatToStr, GivesUpTo15SignificantDigits)
{
    const struct {
        double value;
        const char *expected;
    } cases[] = {
        {12.5, "12.5"},
        {3, "3"},
        {100, "100"},
        {0.1, "0.1"},
        {-0.5, "-0.5"},
        {0, "0"},
        {-0.0, "0"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {0.00001, "0.00001"},
        {0.000001, "1E-6"},
        {-2.5e-7, "-2.5E-7"},
        {999999999999999, "999999999999999"},
        {1.5e15, "1.5E15"},
        {123456789012345678.0, "1.23456789012346E17"},
        {std::numeric_limits<double>::infinity(), "INF"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(FloatToStr(c.value).toStdString(), c.expected);
    }
}

// Case does not matter in the codes: yyyy/yy give the year, mm/dd give two digits, and m/d give no
// padding. gg gives the era name, e the year in the era, and ee that year in two digits. Other
// characters are copied as they are. The first day of an era is year 1, and the day before it is
// the old era's last year. An empty pattern or an invalid date gives an empty result.
TEST(FormatDateTime, FormatsDatesAndJapaneseEras)
{
    const QDate april1(2024, 4, 1);
    const struct {
        const char *pattern;
        QDate date;
        const char *expected;
    } cases[] = {
        {"yyyy/mm/dd", april1, "2024/04/01"},
        {"yyyy年mm月", april1, "2024年04月"},
        {"yyyy/mm", april1, "2024/04"},
        {"mm/dd", april1, "04/01"},
        {"M月", april1, "4月"},
        {"M月末現在", april1, "4月末現在"},
        {"m 月　入荷量月報", april1, "4 月　入荷量月報"},
        {"yy/m/d", QDate(2009, 12, 5), "09/12/5"},
        {"YYYY-MM-DD", QDate(2009, 12, 5), "2009-12-05"},
        {"gg e 年度", april1, "令和 6 年度"},
        {"gge年m月", april1, "令和6年4月"},
        {"gg ee", april1, "令和 06"},
        {"gge", QDate(2019, 4, 30), "平成31"},
        {"gge", QDate(2019, 5, 1), "令和1"},
        {"gge", QDate(1989, 1, 7), "昭和64"},
        {"gge", QDate(1989, 1, 8), "平成1"},
        {"gge", QDate(1926, 12, 24), "大正15"},
        {"gge", QDate(1926, 12, 25), "昭和1"},
        {"", april1, ""},
        {"yyyy", QDate(), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.pattern), c.date).toStdString(), c.expected);
    }
}

} // namespace
