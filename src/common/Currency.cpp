#include "common/Currency.h"

#include "common/AppError.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace {

// Products and quotients of raw values need more than 64 bits before they are rounded.
using Wide = __int128;

constexpr qint64 kMinRaw = std::numeric_limits<qint64>::min();
constexpr qint64 kMaxRaw = std::numeric_limits<qint64>::max();

[[noreturn]] void ThrowOverflow()
{
    throw AppError(QStringLiteral("通貨型の値が範囲を超えています"));
}

qint64 CheckedRaw(Wide v)
{
    if (v < kMinRaw || v > kMaxRaw)
        ThrowOverflow();
    return static_cast<qint64>(v);
}

// num ÷ den rounded to the nearest whole number, a half going to the even neighbour.
qint64 DivideHalfEven(Wide num, Wide den)
{
    if (den == 0)
        throw AppError(QStringLiteral("0 で除算しました"));
    Wide q = num / den; // truncated toward zero
    const Wide r = num % den;
    const Wide twiceRest = 2 * (r < 0 ? -r : r);
    const Wide absDen = den < 0 ? -den : den;
    if (twiceRest > absDen || (twiceRest == absDen && q % 2 != 0))
        q += (num < 0) != (den < 0) ? -1 : 1;
    return CheckedRaw(q);
}

// Adds one to a string of decimal digits ("" counts as 0).
std::string Increment(std::string digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return digits;
        }
        *it = '0';
    }
    return '1' + digits;
}

} // namespace

Decimal Decimal::FromDouble(double x)
{
    if (!std::isfinite(x))
        throw AppError(QStringLiteral("'%1' は有効な数値ではありません").arg(x));
    if (x == 0)
        return {};
    // Scientific form with 14 digits after the point, e.g. "-2.67500000000000e+00";
    // std::to_chars, unlike printf, ignores the process locale.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, x,
                                   std::chars_format::scientific, 14).ptr;
    const std::string_view text(buffer, end - buffer);
    const std::size_t mark = text.find('e');
    const std::size_t start = text[0] == '-' ? 1 : 0;
    Decimal d;
    d.negative = start == 1;
    d.digits = std::string(text.substr(start, 1)) + std::string(text.substr(start + 2, 14));
    const std::size_t expStart = text[mark + 1] == '+' ? mark + 2 : mark + 1;
    int exponent10 = 0;
    std::from_chars(buffer + expStart, end, exponent10);
    d.exponent = exponent10 - 14;
    return d;
}

Decimal Decimal::FromInteger(qint64 units, int exponent)
{
    // The magnitude as unsigned, so that the most negative value has one too.
    const quint64 magnitude = units < 0 ? 0 - static_cast<quint64>(units) : static_cast<quint64>(units);
    Decimal d;
    d.negative = units < 0;
    d.digits = std::to_string(magnitude);
    d.exponent = exponent;
    return d;
}

Decimal Decimal::Rounded(int places, RoundMode mode) const
{
    Decimal r;
    r.exponent = -places;
    std::string kept;
    if (exponent >= r.exponent) {
        kept = digits + std::string(exponent - r.exponent, '0');
    } else {
        const std::size_t drop = static_cast<std::size_t>(r.exponent - exponent);
        // The dropped digits against half a unit of the last kept place: below (< 0),
        // exactly half (0) or above (> 0). Dropping more digits than there are leaves
        // less than a tenth of that unit.
        int vsHalf = -1;
        if (drop <= digits.size()) {
            kept = digits.substr(0, digits.size() - drop);
            const std::string rest = digits.substr(digits.size() - drop);
            vsHalf = rest[0] - '5';
            if (vsHalf == 0 && rest.find_first_not_of('0', 1) != std::string::npos)
                vsHalf = 1;
        }
        const bool lastKeptOdd = !kept.empty() && (kept.back() - '0') % 2 != 0;
        const bool up = vsHalf > 0
                        || (vsHalf == 0 && (mode == RoundMode::HalfAwayFromZero || lastKeptOdd));
        if (up)
            kept = Increment(kept);
    }
    const auto first = kept.find_first_not_of('0');
    r.digits = first == std::string::npos ? "0" : kept.substr(first);
    r.negative = negative && r.digits != "0";
    return r;
}

Decimal Decimal::Trimmed() const
{
    const auto last = digits.find_last_not_of('0');
    if (last == std::string::npos)
        return {};
    Decimal t = *this;
    t.digits.resize(last + 1);
    t.exponent += static_cast<int>(digits.size() - 1 - last);
    return t;
}

QString Decimal::ToPlainText() const
{
    std::string text = digits;
    if (exponent >= 0) {
        if (text != "0")
            text.append(static_cast<std::size_t>(exponent), '0');
    } else {
        // At least one digit before the point.
        const std::size_t places = static_cast<std::size_t>(-exponent);
        if (text.size() <= places)
            text.insert(0, places + 1 - text.size(), '0');
        text.insert(text.size() - places, 1, '.');
    }
    if (negative)
        text.insert(0, 1, '-');
    return QString::fromStdString(text);
}

Currency Currency::FromDouble(double x)
{
    const Decimal d = Decimal::FromDouble(x).Rounded(4, RoundMode::HalfEven);
    // 2^63 has 19 digits; anything longer is out of range anyway.
    if (d.digits.size() > 19)
        ThrowOverflow();
    Wide units = 0;
    for (char c : d.digits)
        units = units * 10 + (c - '0');
    return Currency(CheckedRaw(d.negative ? -units : units));
}

Currency Currency::FromInt(qint64 n)
{
    return Currency(CheckedRaw(Wide(n) * kScale));
}

double Currency::ToDouble() const
{
    // Both operands are exact below 2^53 raw units, so the quotient is correctly rounded.
    return static_cast<double>(m_raw) / kScale;
}

Decimal Currency::ToDecimal() const
{
    return Decimal::FromInteger(m_raw, -4);
}

QString Currency::ToString() const
{
    return ToDecimal().Trimmed().ToPlainText();
}

Currency Currency::operator-() const
{
    return Currency(CheckedRaw(-Wide(m_raw)));
}

Currency Currency::operator+(Currency other) const
{
    return Currency(CheckedRaw(Wide(m_raw) + other.m_raw));
}

Currency Currency::operator-(Currency other) const
{
    return Currency(CheckedRaw(Wide(m_raw) - other.m_raw));
}

Currency Currency::operator*(Currency other) const
{
    return Currency(DivideHalfEven(Wide(m_raw) * other.m_raw, kScale));
}

Currency Currency::operator/(Currency other) const
{
    return Currency(DivideHalfEven(Wide(m_raw) * kScale, other.m_raw));
}

Currency Currency::MulDiv(Currency a, Currency b, Currency c)
{
    return Currency(DivideHalfEven(Wide(a.m_raw) * b.m_raw, c.m_raw));
}

Currency Currency::operator*(qint64 n) const
{
    return Currency(CheckedRaw(Wide(m_raw) * n));
}

Currency Currency::operator/(qint64 n) const
{
    return Currency(DivideHalfEven(m_raw, n));
}
