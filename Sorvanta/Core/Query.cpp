#include "Sorvanta/Core/Query.h"

#include "Sorvanta/Core/Scanner.h"

#include <QHashFunctions>

#include <array>

namespace Sorvanta {

namespace {

// The search runs every rule over the whole catalogue on each keystroke, so the helpers below
// read the stored name in place instead of building name and extension strings per file.

QStringView fileNameOf(const FileUrl& url)
{
    return url.fileName();
}

// The same extension as FileUrl::pathExtension(), as a view into the name. Scanning back from the
// end stops at the last dot, so only the extension itself is read.
QStringView extensionOf(const FileUrl& url)
{
    const QString& name = url.fileName();
    const QChar* data = name.constData();
    const qsizetype size = name.size();
    for (qsizetype i = size - 1; i > 0; --i) {
        if (data[i] == u'.') {
            // A name that ends in a dot or begins with its only dot has no extension.
            if (i == size - 1)
                return {};
            return QStringView(data + i + 1, size - i - 1);
        }
    }
    return {};
}

bool isAscii(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// Up to eight ASCII characters (no NUL) in one integer, lower-cased on the way when asked.
// Distinct texts give distinct integers, because no character packs to zero.
std::optional<quint64> packAscii(QStringView text, bool lower)
{
    if (text.isEmpty() || text.size() > 8)
        return std::nullopt;
    quint64 packed = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text[i].unicode();
        if (c == 0 || c >= 0x80)
            return std::nullopt;
        if (lower && c >= u'A' && c <= u'Z')
            c = char16_t(c + 32);
        packed |= quint64(c) << (8 * i);
    }
    return packed;
}

// Case-insensitive for ASCII only; `lowerPrefix` is lower-case ASCII.
bool startsWithAscii(QStringView text, QLatin1String lowerPrefix)
{
    if (text.size() < lowerPrefix.size())
        return false;
    for (qsizetype i = 0; i < lowerPrefix.size(); ++i) {
        char16_t c = text[i].unicode();
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c + 32);
        if (c != char16_t(lowerPrefix[i].unicode()))
            return false;
    }
    return true;
}

// The screenshot test lower-cases and normalises the whole name, which costs allocations. When
// the name begins in ASCII, a plain comparison decides instead: ASCII lower-cases one to one,
// normalisation leaves an ASCII character followed by an ASCII character (or by nothing) alone,
// no grapheme cluster joins a letter with a following ASCII character, and the one non-ASCII
// prefix cannot match a name that begins in ASCII. Anything else goes to the full test.
bool looksLikeScreenshot(const FileUrl& url)
{
    static const std::array<QLatin1String, 3> asciiPrefixes = {
        QLatin1String("screenshot"), QLatin1String("screen shot"), QLatin1String("cleanshot")};
    constexpr qsizetype longestPrefix = 11;
    const QStringView name = fileNameOf(url);
    if (isAscii(name.left(longestPrefix))) {
        for (const QLatin1String& prefix : asciiPrefixes) {
            if (!startsWithAscii(name, prefix))
                continue;
            if (name.size() == prefix.size() || name[prefix.size()].unicode() < 0x80)
                return true;
            return Scanner::looksLikeScreenshot(name.toString());
        }
        return false;
    }
    return Scanner::looksLikeScreenshot(name.toString());
}

bool inInterval(const StoredDate& date, const QueryFilter::Rule::Dates& dates)
{
    if (!date)
        return false;
    const qint64 at = date.msecsOr(0);
    return at >= dates.start.toMSecsSinceEpoch() && at < dates.end.toMSecsSinceEpoch();
}

template <class... Ts> struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

// Every case but the extension set, which each caller tests its own way.
bool matchesOther(const QueryFilter::Rule& rule, const FileItem& file, const QString* source)
{
    using Rule = QueryFilter::Rule;
    return std::visit(Overloaded{
                          [](const Rule::Exts&) { return false; },
                          [&](const Rule::Screenshots&) { return looksLikeScreenshot(file.url()); },
                          [&](const Rule::Dates& d) {
                              return inInterval(file.added() ? file.added() : file.modified(), d);
                          },
                          [&](const Rule::Larger& l) { return file.size() >= l.bytes; },
                          [&](const Rule::Smaller& s) { return file.size() <= s.bytes; },
                          [&](const Rule::Source& s) { return source && *source == s.name; },
                      },
                      rule.value);
}

} // namespace

QueryFilter::Rule::Exts::Exts(QSet<QString> set) : m_set(std::move(set))
{
    for (const QString& ext : std::as_const(m_set))
        if (const std::optional<quint64> packed = packAscii(ext, false))
            m_packed.append(*packed);
}

bool QueryFilter::Rule::Exts::containsLowered(QStringView extension) const
{
    if (extension.isEmpty())
        return false;
    // A short ASCII extension can only equal a short ASCII member, and those are all packed.
    if (const std::optional<quint64> packed = packAscii(extension, true))
        return m_packed.contains(*packed);
    return m_set.contains(extension.toString().toLower());
}

bool QueryFilter::Rule::matches(const FileItem& file, const QString* source) const
{
    if (const auto* exts = std::get_if<Exts>(&value))
        return exts->containsLowered(extensionOf(file.url()));
    return matchesOther(*this, file, source);
}

bool QueryFilter::Rule::matches(const FileItem& file, const std::optional<QString>& source) const
{
    return matches(file, source ? &*source : nullptr);
}

bool QueryFilter::Rule::matches(const FileItem& file, const QString* source, quint64 extensionKey) const
{
    if (const auto* exts = std::get_if<Exts>(&value))
        return extensionKey ? exts->containsKey(extensionKey) : exts->containsLowered(extensionOf(file.url()));
    return matchesOther(*this, file, source);
}

quint64 QueryFilter::Rule::extensionKey(const FileUrl& url)
{
    return packAscii(extensionOf(url), true).value_or(0);
}

Rgb QueryFilter::color() const
{
    switch (rule.kind()) {
    case Rule::Kind::exts:
    case Rule::Kind::screenshots:
        return {47, 123, 246};
    case Rule::Kind::dates:
        return {255, 122, 26};
    case Rule::Kind::larger:
    case Rule::Kind::smaller:
        return {22, 180, 126};
    case Rule::Kind::source:
        break;
    }
    return {229, 48, 43};
}

size_t qHash(const QueryFilter::Rule& rule, size_t seed)
{
    using Rule = QueryFilter::Rule;
    const size_t payload = std::visit(Overloaded{
                                          [&](const Rule::Exts& e) { return qHash(e.set(), seed); },
                                          [&](const Rule::Screenshots&) { return seed; },
                                          [&](const Rule::Dates& d) {
                                              return qHashMulti(seed, d.start, d.end);
                                          },
                                          [&](const Rule::Larger& l) { return ::qHash(l.bytes, seed); },
                                          [&](const Rule::Smaller& s) { return ::qHash(s.bytes, seed); },
                                          [&](const Rule::Source& s) { return qHash(s.name, seed); },
                                      },
                                      rule.value);
    return qHashMulti(seed, rule.value.index(), payload);
}

size_t qHash(const QueryFilter& filter, size_t seed)
{
    return qHashMulti(seed, filter.title, filter.label, filter.phrase, filter.rule);
}

} // namespace Sorvanta
