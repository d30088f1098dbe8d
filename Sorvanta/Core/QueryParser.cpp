// Turning a typed question into filters and free words: one left-to-right pass over the tokens.
#include "Sorvanta/Core/Query.h"

#include "Sorvanta/Design/Fmt.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace Sorvanta::QueryParser {

namespace {

using Rule = QueryFilter::Rule;

bool isOneOf(const QString& token, std::initializer_list<QLatin1String> list)
{
    for (const QLatin1String& word : list)
        if (token == word)
            return true;
    return false;
}

// The row of the kinds table for each of its words, built once.
const QHash<QString, qsizetype>& kindRowOfWord()
{
    static const QHash<QString, qsizetype> map = [] {
        QHash<QString, qsizetype> result;
        const QList<KindRow>& rows = kinds();
        for (qsizetype row = 0; row < rows.size(); ++row)
            for (const QString& word : rows[row].words)
                result.insert(word, row); // no word is listed twice
        return result;
    }();
    return map;
}

// ---- Tokens ----

QStringList tokenize(const QString& question)
{
    QString text = question.toLower();
    for (QChar& c : text)
        if (c == u'\u201C' || c == u'\u201D' || c == u'"')
            c = u' ';
    QStringList tokens;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u' ' && text[i] != u',')
            continue;
        if (i > start)
            tokens.append(text.mid(start, i - start));
        start = i + 1;
    }
    return tokens;
}

// The code point that starts at `i` and the number of UTF-16 units it takes.
char32_t codePointAt(QStringView text, qsizetype i, qsizetype* units)
{
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        *units = 2;
        return QChar::surrogateToUcs4(c, text[i + 1]);
    }
    *units = 1;
    return c.unicode();
}

// Punctuation (any Unicode punctuation category) trimmed from both ends, by code point.
QStringView trimPunctuation(QStringView text)
{
    qsizetype begin = 0;
    while (begin < text.size()) {
        qsizetype units = 0;
        if (!QChar::isPunct(codePointAt(text, begin, &units)))
            break;
        begin += units;
    }
    qsizetype end = text.size();
    while (end > begin) {
        const bool pair = end - 2 >= begin && text[end - 1].isLowSurrogate()
            && text[end - 2].isHighSurrogate();
        const qsizetype units = pair ? 2 : 1;
        qsizetype read = 0;
        if (!QChar::isPunct(codePointAt(text, end - units, &read)))
            break;
        end -= units;
    }
    return text.mid(begin, end - begin);
}

// ---- Numbers ----

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A whole decimal number: digits with an optional sign and nothing else. Values beyond the
// 64-bit range saturate, which keeps them outside every range the parser asks about.
std::optional<qint64> wholeNumber(QStringView text)
{
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text[0] == u'-';
    if (!text.isEmpty() && (text[0] == u'-' || text[0] == u'+'))
        i = 1;
    if (i == text.size())
        return std::nullopt;
    qint64 value = 0;
    constexpr qint64 limit = std::numeric_limits<qint64>::max() / 10 - 1;
    for (; i < text.size(); ++i) {
        if (!isDigit(text[i]))
            return std::nullopt;
        if (value < limit)
            value = value * 10 + (text[i].unicode() - u'0');
    }
    return negative ? -value : value;
}

std::optional<int> yearOf(QStringView text)
{
    const std::optional<qint64> n = wholeNumber(text);
    if (!n || *n < 2000 || *n > 2100)
        return std::nullopt;
    return int(*n);
}

// A decimal floating-point number as the usual text-to-number conversions read it: optional sign,
// digits with an optional decimal point, optional exponent; the whole text must form the number.
// ASCII only and independent of the locale, so "1,5" or "٥" are not numbers.
std::optional<double> decimalNumber(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype intDigits = 0, fracDigits = 0;
    qsizetype firstNonZero = -1; // index among the mantissa digits, for the magnitude below
    qsizetype digitIndex = 0;
    for (; i < n && isDigit(text[i]); ++i, ++intDigits, ++digitIndex)
        if (firstNonZero < 0 && text[i] != u'0')
            firstNonZero = digitIndex;
    if (i < n && text[i] == u'.') {
        ++i;
        for (; i < n && isDigit(text[i]); ++i, ++fracDigits, ++digitIndex)
            if (firstNonZero < 0 && text[i] != u'0')
                firstNonZero = digitIndex;
    }
    if (intDigits + fracDigits == 0)
        return std::nullopt;
    qint64 exponent = 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        const qsizetype expStart = i;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        if (i == n)
            return std::nullopt;
        const std::optional<qint64> e = wholeNumber(text.mid(expStart));
        if (!e)
            return std::nullopt;
        exponent = *e;
        i = n;
    }
    if (i != n)
        return std::nullopt;

    // from_chars takes no leading plus.
    const qsizetype from = text[0] == u'+' ? 1 : 0;
    const QByteArray latin = text.mid(from).toLatin1();
    double value = 0;
    const auto [end, error] = std::from_chars(latin.constData(), latin.constData() + latin.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Beyond what a double holds: overflow becomes infinity (and is refused by the caller),
        // underflow becomes zero, as the usual conversions do. Out of range means the decimal
        // magnitude is in the hundreds, so its sign alone tells the two apart.
        const qint64 magnitude = (firstNonZero < 0 ? 0 : intDigits - firstNonZero) + exponent;
        const bool negative = text[0] == u'-';
        if (magnitude > 0)
            value = negative ? -HUGE_VAL : HUGE_VAL;
        else
            value = negative ? -0.0 : 0.0;
    } else if (error != std::errc() || end != latin.constData() + latin.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<qint64> unitBytes(QStringView unit)
{
    static const QHash<QString, qint64> units = {
        {QStringLiteral("kb"), 1'000}, {QStringLiteral("k"), 1'000},
        {QStringLiteral("mb"), 1'000'000}, {QStringLiteral("m"), 1'000'000},
        {QStringLiteral("meg"), 1'000'000}, {QStringLiteral("megs"), 1'000'000},
        {QStringLiteral("gb"), 1'000'000'000}, {QStringLiteral("g"), 1'000'000'000},
        {QStringLiteral("gig"), 1'000'000'000}, {QStringLiteral("gigs"), 1'000'000'000},
    };
    const auto found = units.constFind(unit.toString());
    if (found == units.constEnd())
        return std::nullopt;
    return *found;
}

// A number and a unit as a count of bytes; nothing when either is unreadable or the product does
// not fit a signed 64-bit count.
std::optional<qint64> bytes(QStringView number, QStringView unit)
{
    const std::optional<double> value = decimalNumber(number);
    if (!value)
        return std::nullopt;
    const std::optional<qint64> perUnit = unitBytes(unit);
    if (!perUnit)
        return std::nullopt;
    const double product = std::trunc(*value * double(*perUnit));
    // 2^63 is exact as a double; the range test comes before the conversion, which would
    // otherwise be undefined.
    constexpr double twoTo63 = 9223372036854775808.0;
    if (!std::isfinite(product) || product >= twoTo63 || product < -twoTo63)
        return std::nullopt;
    return qint64(product);
}

struct SizeRead {
    qint64 bytes;
    qsizetype tokens;
};

std::optional<SizeRead> sizeAt(const QStringList& tokens, qsizetype j)
{
    if (j >= tokens.size())
        return std::nullopt;
    const QString& s = tokens[j];
    // "5mb": the number and the unit in one token, split before the first letter.
    qsizetype firstLetter = -1;
    for (qsizetype i = 0, units = 0; i < s.size(); i += units) {
        if (QChar::isLetter(codePointAt(s, i, &units))) {
            firstLetter = i;
            break;
        }
    }
    if (firstLetter > 0) {
        if (const auto n = bytes(QStringView(s).left(firstLetter), QStringView(s).mid(firstLetter)))
            return SizeRead{*n, 1};
    }
    if (j + 1 < tokens.size()) {
        if (const auto n = bytes(s, tokens[j + 1]))
            return SizeRead{*n, 2};
    }
    return std::nullopt;
}

// ---- Dates ----

QString capitalized(const QString& word)
{
    return word.isEmpty() ? word : word.left(1).toUpper() + word.mid(1);
}

// From the start of one day to the start of another, in the user's time zone, held as UTC moments.
std::optional<Rule> daysRule(QDate first, QDate afterLast)
{
    const QDateTime start = first.startOfDay();
    const QDateTime end = afterLast.startOfDay();
    if (!start.isValid() || !end.isValid())
        return std::nullopt;
    return Rule{Rule::Dates{start.toUTC(), end.toUTC()}};
}

QDate weekStart(QDate day)
{
    const int first = int(QLocale().firstDayOfWeek());
    return day.addDays(-((day.dayOfWeek() - first + 7) % 7));
}

// The week, month or year that holds `today`, and the one before it, as first days.
struct Period {
    QDate start;
    QDate next;
    QDate previous;
};

std::optional<Period> periodOf(const QString& unit, QDate today)
{
    if (unit == QLatin1String("week")) {
        const QDate start = weekStart(today);
        return Period{start, start.addDays(7), start.addDays(-7)};
    }
    if (unit == QLatin1String("month")) {
        const QDate start(today.year(), today.month(), 1);
        return Period{start, start.addMonths(1), start.addMonths(-1)};
    }
    if (unit == QLatin1String("year")) {
        const QDate start(today.year(), 1, 1);
        return Period{start, start.addYears(1), start.addYears(-1)};
    }
    return std::nullopt;
}

// The month a token names: a full month name, or three or four letters that begin one.
int monthOf(const QString& token)
{
    const QStringList& names = months();
    const bool abbreviation = token.size() == 3 || token.size() == 4;
    for (qsizetype m = 0; m < names.size(); ++m)
        if (token == names[m] || (abbreviation && names[m].startsWith(token)))
            return int(m) + 1;
    return 0;
}

// ---- The walk ----

class Walk {
public:
    Walk(const QStringList& tokens, const QDateTime& now)
        : m_tokens(tokens), m_today(now.toLocalTime().date())
    {
    }

    ParsedQuery run()
    {
        qsizetype i = 0;
        while (i < m_tokens.size())
            i += step(i);
        return std::move(m_result);
    }

private:
    const QString& at(qsizetype i) const
    {
        static const QString none;
        return i < m_tokens.size() ? m_tokens[i] : none;
    }

    QString joined(qsizetype from, qsizetype to) const
    {
        return m_tokens.mid(from, to - from).join(QLatin1Char(' '));
    }

    void add(const char* title, QString label, QString phrase, Rule rule)
    {
        m_result.filters.append(
            {QString::fromLatin1(title), std::move(label), std::move(phrase), std::move(rule)});
    }

    // Handles the token at i and returns how many tokens it consumed.
    qsizetype step(qsizetype i)
    {
        const QString& t = m_tokens[i];
        const QString& next = at(i + 1);
        for (auto handler : {&Walk::kind, &Walk::source, &Walk::size, &Walk::big, &Walk::day,
                             &Walk::period, &Walk::month, &Walk::year}) {
            if (const qsizetype used = (this->*handler)(i, t, next))
                return used;
        }
        const QStringView word = trimPunctuation(t);
        if (!word.isEmpty() && !stopwords().contains(word.toString()))
            m_result.words.append(word.toString());
        return 1;
    }

    qsizetype kind(qsizetype, const QString& t, const QString&)
    {
        const auto row = kindRowOfWord().constFind(t);
        if (row == kindRowOfWord().constEnd())
            return 0;
        // Only the first kind word of a question makes a filter; later ones are swallowed.
        for (const QueryFilter& f : std::as_const(m_result.filters))
            if (f.title == QLatin1String("Kind"))
                return 1;
        const KindRow& k = kinds()[*row];
        add("Kind", k.label, t, k.rule);
        return 1;
    }

    qsizetype source(qsizetype, const QString& t, const QString& next)
    {
        if (!isOneOf(t, {QLatin1String("from"), QLatin1String("via"), QLatin1String("on")}))
            return 0;
        const auto name = sources().constFind(next);
        if (name == sources().constEnd())
            return 0;
        add("From", *name, t + QLatin1Char(' ') + next, Rule{Rule::Source{*name}});
        return 2;
    }

    qsizetype size(qsizetype i, const QString& t, const QString&)
    {
        const bool larger = isOneOf(t, {QLatin1String("over"), QLatin1String("above"),
            QLatin1String("bigger"), QLatin1String("larger"), QLatin1String(">"), QLatin1String("more")});
        const bool smaller = isOneOf(t, {QLatin1String("under"), QLatin1String("below"),
            QLatin1String("smaller"), QLatin1String("less"), QLatin1String("<")});
        if (!larger && !smaller)
            return 0;
        const qsizetype j = i + 1 < m_tokens.size() && m_tokens[i + 1] == QLatin1String("than") ? i + 2 : i + 1;
        const std::optional<SizeRead> read = sizeAt(m_tokens, j);
        if (!read)
            return 0;
        const qsizetype end = j + read->tokens;
        const QString label = QLatin1String(larger ? "> " : "< ") + Fmt::bytes(read->bytes);
        add("Size", label, joined(i, end),
            larger ? Rule{Rule::Larger{read->bytes}} : Rule{Rule::Smaller{read->bytes}});
        return end - i;
    }

    qsizetype big(qsizetype, const QString& t, const QString&)
    {
        if (!isOneOf(t, {QLatin1String("big"), QLatin1String("large"), QLatin1String("huge"),
                         QLatin1String("heavy")}))
            return 0;
        add("Size", QStringLiteral("> 100 MB"), t, Rule{Rule::Larger{100'000'000}});
        return 1;
    }

    // "today" and "yesterday".
    qsizetype day(qsizetype, const QString& t, const QString&)
    {
        const bool today = t == QLatin1String("today");
        if (!today && t != QLatin1String("yesterday"))
            return 0;
        const QDate first = today ? m_today : m_today.addDays(-1);
        const std::optional<Rule> rule = daysRule(first, first.addDays(1));
        if (!rule)
            return 0;
        add("When", QLatin1String(today ? "Today" : "Yesterday"), t, *rule);
        return 1;
    }

    // "this week", "last month", "past year" and the like.
    qsizetype period(qsizetype, const QString& t, const QString& next)
    {
        const bool current = t == QLatin1String("this");
        if (!current && !isOneOf(t, {QLatin1String("last"), QLatin1String("past")}))
            return 0;
        const std::optional<Period> p = periodOf(next, m_today);
        if (!p)
            return 0;
        const std::optional<Rule> rule = current ? daysRule(p->start, p->next) : daysRule(p->previous, p->start);
        if (!rule)
            return 0;
        const QString phrase = t + QLatin1Char(' ') + next;
        add("When", capitalized(t) + QLatin1Char(' ') + next, phrase, *rule);
        return 2;
    }

    qsizetype month(qsizetype i, const QString& t, const QString& next)
    {
        const int m = monthOf(t);
        if (m == 0)
            return 0;
        const std::optional<int> named = yearOf(next);
        if (!named && !m_today.isValid())
            return 0;
        const int year = named ? *named : (m <= m_today.month() ? m_today.year() : m_today.year() - 1);
        const QDate first(year, m, 1);
        const std::optional<Rule> rule = daysRule(first, first.addMonths(1));
        if (!rule)
            return 0;
        QString label = capitalized(months()[m - 1]);
        if (named)
            label += QLatin1Char(' ') + QString::number(*named);
        const qsizetype used = named ? 2 : 1;
        add("When", label, joined(i, i + used), *rule);
        return used;
    }

    qsizetype year(qsizetype, const QString& t, const QString&)
    {
        const std::optional<int> year = yearOf(t);
        if (!year)
            return 0;
        const std::optional<Rule> rule = daysRule(QDate(*year, 1, 1), QDate(*year + 1, 1, 1));
        if (!rule)
            return 0;
        add("When", QString::number(*year), t, *rule);
        return 1;
    }

    const QStringList& m_tokens;
    const QDate m_today;
    ParsedQuery m_result;
};

} // namespace

ParsedQuery parse(const QString& question, const QDateTime& now)
{
    const QStringList tokens = tokenize(question);
    if (tokens.isEmpty())
        return {};
    return Walk(tokens, now).run();
}

} // namespace Sorvanta::QueryParser
