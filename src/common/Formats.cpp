#include "common/Formats.h"

#include "common/AppError.h"

#include <unicode/calendar.h>
#include <unicode/dtfmtsym.h>
#include <unicode/timezone.h>

#include <cmath>
#include <memory>
#include <optional>

namespace {

// A parsed number pattern "%[W][.P]T".
struct NumberPattern {
    int width = 0;
    int places = -1; // -1: not given
    char type = 0;   // 'n', 'f' or 'd'
};

[[noreturn]] void ThrowBadPattern(const char *pattern)
{
    throw AppError(QStringLiteral("書式 '%1' は使用できません").arg(QString::fromUtf8(pattern)));
}

// W and P are at most two digits each; the pattern holds nothing but the one conversion.
NumberPattern ParsePattern(const char *pattern)
{
    if (pattern == nullptr || *pattern != '%')
        ThrowBadPattern(pattern ? pattern : "");
    const char *p = pattern + 1;
    const auto readNumber = [&](int &number) {
        const char *start = p;
        number = 0;
        while (*p >= '0' && *p <= '9' && p - start < 2)
            number = number * 10 + (*p++ - '0');
        return p > start;
    };
    NumberPattern result;
    readNumber(result.width);
    if (*p == '.') {
        ++p;
        if (!readNumber(result.places))
            ThrowBadPattern(pattern);
    }
    result.type = *p;
    if ((result.type != 'n' && result.type != 'f' && result.type != 'd') || p[1] != '\0')
        ThrowBadPattern(pattern);
    return result;
}

// The value with pattern.places decimals (2 when not given) for "n" and "f", rounded half
// away from zero, with thousands separators for "n"; padded to the minimum width.
QString FixedText(const Decimal &value, const NumberPattern &pattern)
{
    const int places = pattern.places < 0 ? 2 : pattern.places;
    QString text = value.Rounded(places, RoundMode::HalfAwayFromZero).ToPlainText();
    if (pattern.type == 'n') {
        const qsizetype point = text.indexOf(QLatin1Char('.'));
        const qsizetype intEnd = point < 0 ? text.size() : point;
        const qsizetype intStart = text.startsWith(QLatin1Char('-')) ? 1 : 0;
        for (qsizetype i = intEnd - 3; i > intStart; i -= 3)
            text.insert(i, QLatin1Char(','));
    }
    return text.rightJustified(pattern.width, QLatin1Char(' '));
}

// Doubles that are not numbers have no digits to format.
QString NonFiniteText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// A pattern for a value with a fraction (a double or a Currency): "n" or "f".
NumberPattern ParseFractionPattern(const char *pattern)
{
    const NumberPattern parsed = ParsePattern(pattern);
    if (parsed.type == 'd')
        ThrowBadPattern(pattern);
    return parsed;
}

// The Japanese era of a day: its name (令和) and the year within it (1 for its first year).
struct JapaneseEra {
    QString name;
    int year = 0;
};

JapaneseEra EraOf(QDate date)
{
    // Days from the Julian day number to 1970-01-01, ICU's time origin.
    constexpr qint64 kUnixEpochJulianDay = 2440588;
    const icu::Locale locale("ja_JP@calendar=japanese");
    UErrorCode status = U_ZERO_ERROR;
    // The calendar works in GMT, and is set to noon, so that the local time zone cannot
    // move the instant into a neighbouring day.
    std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), locale, status));
    const icu::DateFormatSymbols symbols(locale, "japanese", status);
    if (U_FAILURE(status))
        throw AppError(QStringLiteral("和暦を使用できません (%1)").arg(u_errorName(status)));
    calendar->setTime((double(date.toJulianDay() - kUnixEpochJulianDay) + 0.5) * U_MILLIS_PER_DAY,
                      status);
    const int era = calendar->get(UCAL_ERA, status);
    const int year = calendar->get(UCAL_YEAR, status);
    int32_t eraCount = 0;
    const icu::UnicodeString *names = symbols.getEraNames(eraCount);
    if (U_FAILURE(status) || era < 0 || era >= eraCount)
        throw AppError(QStringLiteral("%1 の和暦を求められません").arg(date.toString(Qt::ISODate)));
    const icu::UnicodeString &name = names[era];
    return {QString(reinterpret_cast<const QChar *>(name.getBuffer()), name.length()), year};
}

} // namespace

QString Format(const char *pattern, double value)
{
    const NumberPattern parsed = ParseFractionPattern(pattern);
    return std::isfinite(value) ? FixedText(Decimal::FromDouble(value), parsed) : NonFiniteText(value);
}

QString Format(const char *pattern, Currency value)
{
    return FixedText(value.ToDecimal(), ParseFractionPattern(pattern));
}

QString Format(const char *pattern, qint64 value)
{
    const NumberPattern parsed = ParsePattern(pattern);
    const Decimal decimal = Decimal::FromInteger(value, 0);
    if (parsed.type != 'd')
        return FixedText(decimal, parsed);
    const QString digits = QString::fromStdString(decimal.digits)
                               .rightJustified(qMax(parsed.places, 0), QLatin1Char('0'));
    return ((decimal.negative ? QStringLiteral("-") : QString()) + digits)
        .rightJustified(parsed.width, QLatin1Char(' '));
}

QString FloatToStr(double value)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);
    const Decimal d = Decimal::FromDouble(value).Trimmed();
    // The power of ten of the first significant digit.
    const int leadExponent = d.exponent + static_cast<int>(d.digits.size()) - 1;
    if (d.digits == "0" || (leadExponent >= -5 && leadExponent < 15))
        return d.ToPlainText();
    // Scientific: the digits as d.ddd, then the exponent.
    Decimal mantissa = d;
    mantissa.exponent = 1 - static_cast<int>(d.digits.size());
    return mantissa.ToPlainText() + QLatin1Char('E') + QString::number(leadExponent);
}

QString FormatDateTime(const QString &pattern, QDate date)
{
    if (!date.isValid())
        return {};
    std::optional<JapaneseEra> era; // looked up on the first era token only
    const auto eraOf = [&]() -> const JapaneseEra & {
        if (!era)
            era = EraOf(date);
        return *era;
    };
    const auto twoDigits = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };

    QString out;
    qsizetype i = 0;
    // Consumes token when the pattern continues with it.
    const auto take = [&](QLatin1String token) {
        if (QStringView(pattern).mid(i, token.size()).compare(token, Qt::CaseInsensitive) != 0)
            return false;
        i += token.size();
        return true;
    };
    while (i < pattern.size()) {
        if (take(QLatin1String("yyyy")))
            out += QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
        else if (take(QLatin1String("yy")))
            out += twoDigits(date.year() % 100);
        else if (take(QLatin1String("mm")))
            out += twoDigits(date.month());
        else if (take(QLatin1String("m")))
            out += QString::number(date.month());
        else if (take(QLatin1String("dd")))
            out += twoDigits(date.day());
        else if (take(QLatin1String("d")))
            out += QString::number(date.day());
        else if (take(QLatin1String("gg")))
            out += eraOf().name;
        else if (take(QLatin1String("ee")))
            out += twoDigits(eraOf().year);
        else if (take(QLatin1String("e")))
            out += QString::number(eraOf().year);
        else
            out += pattern[i++];
    }
    return out;
}
