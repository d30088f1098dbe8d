#include "Sorvanta/Design/Fmt.h"

#include "Sorvanta/Platform/Clock.h"

#include <QDir>
#include <QLocale>

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/reldatefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>

namespace Sorvanta::Fmt {

namespace {

using Int128 = __int128;

struct ByteUnit {
    const char* name;
    qint64 divisor;
    int fractionDigits;
};

constexpr ByteUnit byteUnits[] = {
    {"KB", 1'000LL, 0},
    {"MB", 1'000'000LL, 1},
    {"GB", 1'000'000'000LL, 2},
    {"TB", 1'000'000'000'000LL, 2},
};

Int128 pow10(int digits)
{
    Int128 p = 1;
    while (digits-- > 0)
        p *= 10;
    return p;
}

// count / divisor at `digits` fraction digits, rounded half away from zero, in whole units of
// 10^-digits. Integer arithmetic: a double cannot hold every 64-bit count exactly.
Int128 scaledRound(qint64 count, qint64 divisor, int digits)
{
    const Int128 numerator = Int128(count < 0 ? -Int128(count) : Int128(count)) * pow10(digits);
    const Int128 rounded = (numerator + divisor / 2) / divisor;
    return count < 0 ? -rounded : rounded;
}

QString formatScaled(Int128 scaled, int digits, const QLocale& locale)
{
    const bool negative = scaled < 0;
    const Int128 magnitude = negative ? -scaled : scaled;
    const Int128 unit = pow10(digits);
    QString text = locale.toString(static_cast<qlonglong>(magnitude / unit));
    Int128 fraction = magnitude % unit;
    int shown = digits;
    while (shown > 0 && fraction % 10 == 0) { // trailing zeros are dropped
        fraction /= 10;
        --shown;
    }
    if (shown > 0)
        text += locale.decimalPoint()
            + QString::number(static_cast<qlonglong>(fraction)).rightJustified(shown, QLatin1Char('0'));
    return negative ? locale.negativeSign() + text : text;
}

// The ICU locale of the current QLocale. The C locale has no plural rules of its own in ICU
// ("1 days ago"); ICU's own name for it is en_US_POSIX.
QByteArray icuLocaleName()
{
    const QLocale locale;
    return locale.language() == QLocale::C ? QByteArrayLiteral("en_US_POSIX") : locale.name().toLatin1();
}

QString fromIcu(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// One ICU formatter per thread: ICU formatters are not documented as safe for concurrent use.
const icu::RelativeDateTimeFormatter* relativeFormatter()
{
    thread_local std::unique_ptr<icu::RelativeDateTimeFormatter> formatter = [] {
        UErrorCode status = U_ZERO_ERROR;
        auto f = std::make_unique<icu::RelativeDateTimeFormatter>(icu::Locale(icuLocaleName().constData()),
            nullptr, UDAT_STYLE_SHORT, UDISPCTX_CAPITALIZATION_NONE, status);
        if (U_FAILURE(status))
            f.reset();
        return f;
    }();
    return formatter.get();
}

// The locale's own arrangement of a full weekday, a short month and the day ("Friday, Jan 1",
// "Freitag, 1. Jan."), for days given as UTC noon. One per thread, made again when the locale
// changes; none when ICU has no pattern.
const icu::SimpleDateFormat* weekdayMonthDayFormat()
{
    thread_local QByteArray madeFor;
    thread_local std::unique_ptr<icu::SimpleDateFormat> format;
    const QByteArray name = icuLocaleName();
    if (name == madeFor)
        return format.get();
    madeFor = name;
    format.reset();
    const icu::Locale locale(name.constData());
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status))
        return nullptr;
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(u"EEEEMMMd"), status);
    if (U_FAILURE(status))
        return nullptr;
    auto made = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
    if (U_FAILURE(status))
        return nullptr;
    made->setTimeZone(*icu::TimeZone::getGMT());
    format = std::move(made);
    return format.get();
}

struct CalendarSpan {
    qint64 count;
    URelativeDateTimeUnit unit;
};

// The largest calendar unit that the span from `from` to `to` (from <= to, local time) reaches,
// counted in whole units.
CalendarSpan largestUnit(const QDateTime& from, const QDateTime& to)
{
    int years = to.date().year() - from.date().year();
    if (years > 0 && from.addYears(years) > to)
        --years;
    if (years > 0)
        return {years, UDAT_REL_UNIT_YEAR};
    int months = (to.date().year() - from.date().year()) * 12 + to.date().month() - from.date().month();
    if (months > 0 && from.addMonths(months) > to)
        --months;
    if (months > 0)
        return {months, UDAT_REL_UNIT_MONTH};
    qint64 days = from.date().daysTo(to.date());
    if (days > 0 && from.addDays(days) > to)
        --days;
    if (days >= 7)
        return {days / 7, UDAT_REL_UNIT_WEEK};
    if (days > 0)
        return {days, UDAT_REL_UNIT_DAY};
    const qint64 seconds = from.secsTo(to);
    if (seconds >= 3600)
        return {seconds / 3600, UDAT_REL_UNIT_HOUR};
    if (seconds >= 60)
        return {seconds / 60, UDAT_REL_UNIT_MINUTE};
    return {seconds, UDAT_REL_UNIT_SECOND};
}

} // namespace

QString bytes(qint64 count)
{
    if (count == 0)
        return QStringLiteral("Zero KB");
    const QLocale locale;
    for (size_t i = 0; i < std::size(byteUnits); ++i) {
        const ByteUnit& unit = byteUnits[i];
        const Int128 scaled = scaledRound(count, unit.divisor, unit.fractionDigits);
        const Int128 limit = 1000 * pow10(unit.fractionDigits);
        const bool last = i + 1 == std::size(byteUnits);
        // A count that rounds up to 1,000 of a unit is shown in the next one ("1 MB", not "1,000 KB").
        if (last || (scaled < limit && scaled > -limit))
            return formatScaled(scaled, unit.fractionDigits, locale) + QLatin1Char(' ')
                + QLatin1String(unit.name);
    }
    return {};
}

QString ago(const OptionalDate& date)
{
    if (!date)
        return QStringLiteral("—");
    const QDateTime then = date->toLocalTime();
    const QDateTime now = Platform::Clock::now().toLocalTime();
    const bool past = then <= now;
    const CalendarSpan span = past ? largestUnit(then, now) : largestUnit(now, then);
    const icu::RelativeDateTimeFormatter* formatter = relativeFormatter();
    if (!formatter)
        return QString::number(span.count);
    icu::UnicodeString out;
    UErrorCode status = U_ZERO_ERROR;
    // A negative offset (-0.0 too) is phrased as past.
    const double offset = past ? -double(span.count) : double(span.count);
    formatter->formatNumeric(offset, span.unit, out, status);
    if (U_FAILURE(status))
        return QString::number(span.count);
    return fromIcu(out);
}

QString weekdayMonthDay(const QDate& day)
{
    const icu::SimpleDateFormat* format = weekdayMonthDayFormat();
    if (!format || !day.isValid())
        return QLocale().toString(day, QStringLiteral("dddd, MMM d"));
    // Noon: the day is the same in every zone a formatter could still be set to.
    const UDate noon = UDate(QDateTime(day, QTime(12, 0), Qt::UTC).toMSecsSinceEpoch());
    icu::UnicodeString out;
    format->format(noon, out);
    return fromIcu(out);
}

qint64 monthsSince(const OptionalDate& date)
{
    if (!date)
        return 0;
    const QDateTime from = date->toLocalTime();
    const QDateTime to = Platform::Clock::now().toLocalTime();
    qint64 months = qint64(to.date().year() - from.date().year()) * 12 + to.date().month()
        - from.date().month();
    // Count only months that have fully passed; in the future the count runs the other way.
    if (months > 0 && from.addMonths(int(months)) > to)
        --months;
    else if (months < 0 && from.addMonths(int(months)) < to)
        ++months;
    return months;
}

QString shortPath(const FileUrl& url)
{
    const QString home = QDir::cleanPath(QDir::homePath());
    const QString& path = url.path();
    if (home.isEmpty() || home == QLatin1String("/"))
        return path;
    // Only the home folder itself or what lies inside it: "/home/meg" is not inside "/home/me".
    if (path == home)
        return QStringLiteral("~");
    if (path.startsWith(home) && path.at(home.size()) == QLatin1Char('/'))
        return QLatin1Char('~') + path.mid(home.size());
    return path;
}

} // namespace Sorvanta::Fmt
