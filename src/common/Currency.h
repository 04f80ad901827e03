#pragma once
// Fixed-point money with four decimal places, and the decimal numbers that the money type
// and the number formats (Formats.h) round on.
//
// Quantities and money read from the database are summed as Currency so that adding up a
// column gives the same result as adding up its printed figures; every result is held
// to four decimal places exactly.
#include <QString>
#include <QtGlobal>

#include <compare>
#include <string>

// How a value exactly halfway between two neighbours is rounded.
enum class RoundMode {
    HalfEven,         // to the neighbour whose last digit is even (0.125 -> 0.12)
    HalfAwayFromZero, // to the neighbour farther from zero (0.125 -> 0.13, -0.125 -> -0.13)
};

// A decimal number: (negative ? -1 : 1) × digits × 10^exponent, digits being decimal digits
// of any length without leading zeros ("0" for zero, which is never negative). Used to
// round binary doubles on the decimal value they stand for, and to write numbers as text.
struct Decimal {
    bool negative = false;
    std::string digits = "0";
    int exponent = 0;

    // The double's value to 15 significant digits, the precision a double reliably
    // carries. That is the decimal value a user typed or meant: 2.675 (stored as
    // 2.67499999999999982236431605997495353221893310546875) becomes 2.67500000000000,
    // so rounding it to two places sees a tie. NaN and infinities throw AppError.
    static Decimal FromDouble(double x);
    // units × 10^exponent, exactly.
    static Decimal FromInteger(qint64 units, int exponent);

    // This value rounded to `places` decimal places (places may be negative); the result
    // has exponent == -places, and a result of zero is never negative.
    Decimal Rounded(int places, RoundMode mode) const;

    // The same value with trailing zero digits dropped (zero becomes "0" × 10^0).
    Decimal Trimmed() const;

    // Plain decimal notation of exactly these digits, no exponent: "-0.050" for
    // {true, "50", -3}, "1200" for {false, "12", 2}.
    QString ToPlainText() const;
};

class Currency {
public:
    // Raw units per 1: the value is a count of ten-thousandths.
    static constexpr qint64 kScale = 10000;

    constexpr Currency() = default;

    // The nearest Currency to the double's decimal value (Decimal::FromDouble), a half
    // going to the even neighbour: FromDouble(0.00005) == 0, FromDouble(0.00015) == 0.0002.
    // NaN, infinities and values beyond the range throw AppError.
    static Currency FromDouble(double x);
    static constexpr Currency FromRaw(qint64 raw) { return Currency(raw); }
    // n whole units; throws AppError when n × 10000 leaves the range.
    static Currency FromInt(qint64 n);

    // The nearest double to the value.
    double ToDouble() const;
    constexpr qint64 Raw() const { return m_raw; }
    // The exact value as a decimal number (exponent -4).
    Decimal ToDecimal() const;

    // The shortest plain decimal text of the value: "12.5", "-3", "0.0001".
    QString ToString() const;

    // Sums and differences are exact; products and quotients are rounded to four places,
    // a half going to the even neighbour. A result beyond the range and division by zero
    // throw AppError.
    Currency operator-() const;
    Currency operator+(Currency other) const;
    Currency operator-(Currency other) const;
    Currency operator*(Currency other) const;
    Currency operator/(Currency other) const;
    Currency operator*(qint64 n) const;
    Currency operator/(qint64 n) const;
    friend Currency operator*(qint64 n, Currency c) { return c * n; }

    // a × b ÷ c worked out exactly and rounded once to four places, a half going to the
    // even neighbour (a share of a total in proportion to a part of another). Division by
    // zero and a result beyond the range throw AppError.
    static Currency MulDiv(Currency a, Currency b, Currency c);

    Currency &operator+=(Currency other) { return *this = *this + other; }
    Currency &operator-=(Currency other) { return *this = *this - other; }

    friend constexpr auto operator<=>(Currency, Currency) = default;
    friend constexpr bool operator==(Currency, Currency) = default;

private:
    constexpr explicit Currency(qint64 raw) : m_raw(raw) {}

    qint64 m_raw = 0;
};
