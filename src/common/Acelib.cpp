#include "common/Acelib.h"

#include "common/AppError.h"
#include "common/RegistryUtility.h"

#include "Version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTime>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>

namespace {

// The date in a text of the form "yyyy/mm/dd" or "yyyy/m/d", after trimming. With
// lenient, also "yyyy-mm-dd" and a trailing time "hh:mm[:ss]" (checked, then dropped).
std::optional<QDate> ParseDate(const QString &text, bool lenient)
{
    static const QRegularExpression strictForm(
        QStringLiteral("^([0-9]{4})/([0-9]{1,2})/([0-9]{1,2})$"));
    static const QRegularExpression lenientForm(QStringLiteral(
        "^([0-9]{4})([/-])([0-9]{1,2})\\2([0-9]{1,2})"
        "(?:\\s+([0-9]{1,2}):([0-9]{2})(?::([0-9]{2}))?)?$"));
    const QRegularExpressionMatch match = (lenient ? lenientForm : strictForm).match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const auto number = [&](int group) { return match.captured(group).toInt(); };
    // Groups of the year, month and day differ by the separator group of the lenient form.
    const int month = lenient ? 3 : 2;
    const QDate date(number(1), number(month), number(month + 1));
    if (!date.isValid())
        return std::nullopt;
    if (lenient && match.hasCaptured(5) && !QTime::isValid(number(5), number(6), number(7)))
        return std::nullopt;
    return date;
}

bool IsOwnProgramFile(const QString &fileName)
{
    if (fileName == QLatin1String("pMelsuto")
        || fileName.compare(QLatin1String("pMelsuto.exe"), Qt::CaseInsensitive) == 0)
        return true;
    const QString given = QFileInfo(fileName).canonicalFilePath();
    return !given.isEmpty()
           && given == QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
}

} // namespace

QDate EmptyDate()
{
    return QDate(1899, 12, 30);
}

QString GetSeparatedStr(const QString &s, const QString &sep, int n)
{
    if (s.isEmpty() || n < 1)
        return {};
    // Splitting scans left to right and takes non-overlapping separators, as a walk over
    // the text would; empty fields (between or after separators) are kept.
    const QStringList fields = sep.isEmpty() ? QStringList{s} : s.split(sep);
    return n <= fields.size() ? fields[n - 1] : QString();
}

QStringList SplitTabList(const QString &joined, int limit)
{
    QStringList items;
    for (int n = 1; n <= limit; ++n) {
        const QString item = GetSeparatedStr(joined, kTab, n);
        if (item.isEmpty())
            break;
        items.append(item);
    }
    return items;
}

QDate EncodeDate(int y, int m, int d)
{
    if (y < 1 || y > 9999 || !QDate::isValid(y, m, d))
        throw AppError(QStringLiteral("'%1/%2/%3' は正しい日付ではありません")
                           .arg(y, 4, 10, QLatin1Char('0'))
                           .arg(m, 2, 10, QLatin1Char('0'))
                           .arg(d, 2, 10, QLatin1Char('0')));
    return QDate(y, m, d);
}

QDate NextSimebi(QDate d)
{
    int y = d.year();
    int m = d.month() + 1;
    if (m > 12) {
        m = 1;
        ++y;
    }
    const int length = QDate(y, m, 1).daysInMonth();
    return EncodeDate(y, m, std::min(d.day(), length)).addDays(-1);
}

QDate NendoSimebi(QDate d)
{
    int y = d.year();
    int m = d.month() + 11;
    if (m > 12) {
        m -= 12;
        ++y;
    }
    return NextSimebi(EncodeDate(y, m, d.day()));
}

QDate MonthAdd(QDate d, int n)
{
    // Months counted from January of year 0, then split back with floor division.
    const int t = d.year() * 12 + (d.month() - 1) + n;
    int y = t / 12;
    int m = t % 12;
    if (m < 0) {
        m += 12;
        --y;
    }
    return EncodeDate(y, m + 1, d.day());
}

int Year(QDate d)
{
    return d.year();
}

int Month(QDate d)
{
    return d.month();
}

int Day(QDate d)
{
    return d.day();
}

QString HalfWidth(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E) // full-width forms of the printable ASCII characters
            c = QChar(char16_t(u - 0xFEE0));
        else if (u == 0x3000) // ideographic space
            c = QLatin1Char(' ');
        else if (u == 0x2212) // minus sign
            c = QLatin1Char('-');
    }
    return out;
}

std::optional<double> ReadNumber(const QString &text)
{
    std::string kept;
    for (QChar c : HalfWidth(text)) {
        if (c == QLatin1Char('-') || c == QLatin1Char('.') || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            kept += c.toLatin1();
    }
    // from_chars reads an optional minus, digits and at most one point; the whole of the
    // kept text must be used, which rules out "-", "1.2.3" and "12-3".
    double value = 0;
    const char *end = kept.data() + kept.size();
    const auto [ptr, error] = std::from_chars(kept.data(), end, value, std::chars_format::fixed);
    if (error != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

double VbVal(const QString &text)
{
    return ReadNumber(text).value_or(0.0);
}

int StrToInt2(const QString &text)
{
    const double truncated = std::trunc(static_cast<float>(VbVal(text)));
    return truncated >= INT_MIN && truncated <= INT_MAX ? static_cast<int>(truncated) : 0;
}

QDate VbDateValue(const QString &text)
{
    return ParseDate(HalfWidth(text), true).value_or(EmptyDate());
}

QDate StrToDate(const QString &text)
{
    if (const std::optional<QDate> date = ParseDate(text, false))
        return *date;
    throw AppError(QStringLiteral("'%1' は正しい日付ではありません").arg(text));
}

QString DateToStr(QDate d)
{
    return d.toString(QStringLiteral("yyyy/MM/dd"));
}

double VbRound(double x, int n)
{
    const double sign = x >= 0 ? 1.0 : -1.0;
    const float scale = static_cast<float>(std::pow(10.0, n));
    double units;
    if (GetKeyValue(SettingName::RoundOn) == QLatin1String("TRUE"))
        units = std::nearbyint(scale * std::fabs(x)); // default rounding mode: a half to even
    else
        units = std::trunc(scale * std::fabs(x + 1e-12) + 0.5);
    return sign * units / scale;
}

Currency Amari(Currency a, Currency b)
{
    const qint64 wholeQuotient = (a / b).Raw() / Currency::kScale; // truncated toward zero
    return a - b * wholeQuotient;
}

QString GetSpecialFolder(SpecialFolder folder)
{
    switch (folder) {
    case SpecialFolder::CommonAppData: {
#ifdef Q_OS_WIN
        QString path = qEnvironmentVariable("PROGRAMDATA");
        if (path.isEmpty())
            path = QStringLiteral("C:/ProgramData");
#else
        QString path = qEnvironmentVariable("XDG_DATA_HOME");
        if (!QDir::isAbsolutePath(path)) // unset, empty or relative: the XDG default
            path = QDir::homePath() + QStringLiteral("/.local/share");
#endif
        return QDir::cleanPath(path);
    }
    }
    return {};
}

QString GetVerInfo(const QString &fileName, const QString &key)
{
    // The program file carries no version resource; its version is compiled in.
    const bool versionKey = key == QLatin1String("FileVersion") || key == QLatin1String("ProductVersion");
    return versionKey && IsOwnProgramFile(fileName) ? QStringLiteral(MELSUTO_VERSION) : QString();
}

QString GetVerSionInfo(const QString &fileName, const QString &key)
{
    return GetVerInfo(fileName, key);
}
