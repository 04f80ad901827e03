// Fixed-point money with four decimal places.
#include "common/Currency.h"

#include "common/AppError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The raw extremes, counted in ten-thousandths; the ToString cases below show kMax as
// 922337203685477.5807 and kMin as -922337203685477.5808.
constexpr qint64 kMin = std::numeric_limits<qint64>::min();
constexpr qint64 kMax = std::numeric_limits<qint64>::max();

// Builds a Currency straight from its count of ten-thousandths with no rounding, so Raw(12345) is
// 1.2345.
Currency Raw(qint64 raw)
{
    return Currency::FromRaw(raw);
}

// FromDouble rounds to the nearest ten-thousandth and judges ties on the decimal value as written,
// not on the binary double. So 0.00015 counts as an exact half and goes to the even raw 2, while
// 2.675 is exact at four places and gives 26750.
TEST(Currency, FromDoubleRoundsTheDecimalValueHalfToEven)
{
    const struct {
        double x;
        qint64 raw;
    } cases[] = {
        {1.5, 15000},
        {-3, -30000},
        {1.23456, 12346},
        {1.23454, 12345},
        {0.00005, 0},            // a half: to the even neighbour 0.0000
        {0.00015, 2},            // a half: to the even neighbour 0.0002
        {0.00025, 2},
        {-0.00015, -2},
        {-0.00005, 0},
        {1.00005, 10000},
        {2.675, 26750},
        {0.1 + 0.2, 3000},       // 0.30000000000000004
        {123456789.1234, 1234567891234},
        {-922337203685477.0, -9223372036854770000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.x);
        // SCOPED_TRACE tags any failure with the input that caused it.
        EXPECT_EQ(Currency::FromDouble(c.x).Raw(), c.raw);
    }
}

TEST(Currency, ConversionsOutsideTheRangeRaise)
{
    // 1e15 times 10000 is 1e19, which is beyond kMax (about 9.22e18), so no raw count can hold it.
    EXPECT_THROW(Currency::FromDouble(1e15), AppError);
    EXPECT_THROW(Currency::FromDouble(-1e15), AppError);
    EXPECT_THROW(Currency::FromDouble(std::nan("")), AppError);
    EXPECT_THROW(Currency::FromDouble(std::numeric_limits<double>::infinity()), AppError);
    // kMax / 10000 is 922337203685477 whole units; one more unit times 10000 passes kMax.
    EXPECT_THROW(Currency::FromInt(kMax / 10000 + 1), AppError);
    EXPECT_EQ(Currency::FromInt(-7).Raw(), -70000);
}

TEST(Currency, SumsAreExact)
{
    Currency sum;
    // Each 0.1 is exactly raw 1000, so ten of them add to exactly 10000, which is 1. A sum of
    // binary doubles would drift instead.
    for (int i = 0; i < 10; ++i)
        sum += Currency::FromDouble(0.1);
    EXPECT_EQ(sum, Currency::FromInt(1));
    EXPECT_EQ(Raw(5) - Raw(7), Raw(-2));
    EXPECT_EQ(-Raw(5), Raw(-5));
}

// A product is raw a times raw b over 10000, and a quotient is raw a times 10000 over raw b. Both
// round half to even. For example, 10003 * 5000 = 50015000, and 50015000 / 10000 = 5001.5, which
// goes to 5002. Likewise 3 * 10000 / 20000 = 1.5, which goes to 2.
TEST(Currency, ProductsAndQuotientsRoundHalfToEven)
{
    const struct {
        qint64 a;
        char op;
        qint64 b;
        qint64 expected;
    } cases[] = {
        {20000, '*', 35000, 70000},   // 2 × 3.5 = 7
        {10001, '*', 5000, 5000},     // 0.50005: half, to even
        {10003, '*', 5000, 5002},     // 0.50015: half, to even
        {-10003, '*', 5000, -5002},
        {12345, '*', 12345, 15240},   // 1.52399025
        {10000, '/', 30000, 3333},    // 1 ÷ 3
        {20000, '/', 30000, 6667},
        {-20000, '/', 30000, -6667},
        {20000, '/', -30000, -6667},
        {1, '/', 20000, 0},           // 0.00005: half, to even
        {3, '/', 20000, 2},           // 0.00015: half, to even
        {75000, '/', 20000, 37500},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + c.op + std::to_string(c.b));
        // The op character picks which operator the case tests.
        const Currency result = c.op == '*' ? Raw(c.a) * Raw(c.b) : Raw(c.a) / Raw(c.b);
        EXPECT_EQ(result.Raw(), c.expected);
    }
}

TEST(Currency, WholeNumberFactorsAndDivisors)
{
    EXPECT_EQ(Raw(12500) * 3, Raw(37500));
    EXPECT_EQ(3 * Raw(12500), Raw(37500));
    EXPECT_EQ(Currency::FromInt(10) / 4, Raw(25000));
    // A plain-integer divisor rounds the same way: 5 / 2 = 2.5 goes to 2, and -7 / 2 = -3.5 goes
    // to the even -4.
    EXPECT_EQ(Raw(5) / 2, Raw(2));  // 0.00025: half, to even
    EXPECT_EQ(Raw(-7) / 2, Raw(-4)); // -0.00035: half, to even
}

TEST(Currency, OverflowAndDivisionByZeroRaise)
{
    EXPECT_THROW(Raw(kMax) + Raw(1), AppError);
    EXPECT_THROW(Raw(kMin) - Raw(1), AppError);
    // Negating kMin overflows because its magnitude is one more than kMax.
    EXPECT_THROW(-Raw(kMin), AppError);
    EXPECT_THROW(Raw(kMax) * 2, AppError);
    // 1e9 units times 1e9 units is 1e18 units, which needs a raw count of 1e22.
    EXPECT_THROW(Currency::FromInt(1000000000) * Currency::FromInt(1000000000), AppError);
    // Dividing by 0.5 doubles the value, so kMax overflows.
    EXPECT_THROW(Raw(kMax) / Raw(5000), AppError); // ÷ 0.5
    EXPECT_THROW(Raw(1) / Currency(), AppError);
    EXPECT_THROW(Raw(1) / 0, AppError);
    // Subtracting the extreme from itself stays in range.
    EXPECT_EQ((Raw(kMax) - Raw(kMax)).Raw(), 0);
}

TEST(Currency, ComparesByValue)
{
    EXPECT_LT(Currency::FromInt(-1), Raw(1));
    EXPECT_GT(Raw(10000), Raw(9999));
    EXPECT_EQ(Currency::FromDouble(1.5), Raw(15000));
    EXPECT_NE(Raw(1), Raw(2));
}

TEST(Currency, ToDoubleGivesTheNearestDouble)
{
    EXPECT_EQ(Raw(12345).ToDouble(), 1.2345);
    EXPECT_EQ(Raw(-1).ToDouble(), -0.0001);
    EXPECT_EQ(Currency::FromDouble(0.1).ToDouble(), 0.1);
}

// ToString drops trailing zeros, and the point too when the fraction is zero. It prints both
// extremes in full.
TEST(Currency, ToStringIsTheShortestPlainDecimal)
{
    const struct {
        qint64 raw;
        const char *text;
    } cases[] = {
        {125000, "12.5"},
        {-30000, "-3"},
        {1, "0.0001"},
        {-5, "-0.0005"},
        {0, "0"},
        {10000000, "1000"},
        {12345678, "1234.5678"},
        {kMax, "922337203685477.5807"},
        {kMin, "-922337203685477.5808"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(Raw(c.raw).ToString().toStdString(), c.text);
    }
}

} // namespace
