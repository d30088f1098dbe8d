#include "Sorvanta/Core/Query.h"

#include "Sorvanta/Core/Scanner.h"

#include <QHashFunctions>

#include <array>

namespace Sorvanta {

namespace {

// The search runs every rule over the whole catalogue on each keystroke, so the helpers below
// read the stored path in place instead of building name and extension strings per file.

QStringView fileNameOf(const FileUrl& url)
{
    const QString& path = url.path();
    if (path == QLatin1String("/"))
        return path;
    return QStringView(path).mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// The same extension as FileUrl::pathExtension(), as a view into the path.
QStringView extensionOf(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || dot == name.size() - 1)
        return {};
    return name.mid(dot + 1);
}

bool isAscii(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

bool extensionIn(const QSet<QString>& set, const FileUrl& url)
{
    const QStringView ext = extensionOf(fileNameOf(url));
    if (ext.isEmpty())
        return false;
    // ASCII lower-cases one to one, so a short ASCII extension is lowered into a buffer on the
    // stack; anything else takes the full Unicode case mapping.
    std::array<QChar, 16> buffer;
    if (ext.size() > qsizetype(buffer.size()) || !isAscii(ext))
        return set.contains(ext.toString().toLower());
    for (qsizetype i = 0; i < ext.size(); ++i) {
        const char16_t c = ext[i].unicode();
        buffer[i] = QChar(c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c);
    }
    return set.contains(QString::fromRawData(buffer.data(), ext.size()));
}

// The screenshot test lower-cases and normalises the whole name. When the first characters are
// ASCII, a plain case-insensitive prefix check already decides every name that cannot match:
// ASCII lower-cases one to one, normalisation never turns an ASCII character into another ASCII
// character, and the one non-ASCII prefix cannot match a name that begins in ASCII.
bool looksLikeScreenshot(const FileUrl& url)
{
    static const std::array<QLatin1String, 3> asciiPrefixes = {
        QLatin1String("screenshot"), QLatin1String("screen shot"), QLatin1String("cleanshot")};
    constexpr qsizetype longestPrefix = 11;
    const QStringView name = fileNameOf(url);
    if (isAscii(name.left(longestPrefix))) {
        bool candidate = false;
        for (const QLatin1String& prefix : asciiPrefixes)
            candidate = candidate || name.startsWith(prefix, Qt::CaseInsensitive);
        if (!candidate)
            return false;
    }
    return Scanner::looksLikeScreenshot(name.toString());
}

bool inInterval(const OptionalDate& date, const QueryFilter::Rule::Dates& dates)
{
    if (!date)
        return false;
    const qint64 at = date->toMSecsSinceEpoch();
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
                          [&](const Rule::Screenshots&) { return looksLikeScreenshot(file.url); },
                          [&](const Rule::Dates& d) {
                              return inInterval(file.added ? file.added : file.modified, d);
                          },
                          [&](const Rule::Larger& l) { return file.size >= l.bytes; },
                          [&](const Rule::Smaller& s) { return file.size <= s.bytes; },
                          [&](const Rule::Source& s) { return source && *source == s.name; },
                      },
                      rule.value);
}

} // namespace

bool QueryFilter::Rule::matches(const FileItem& file, const QString* source) const
{
    if (const auto* exts = std::get_if<Exts>(&value))
        return extensionIn(exts->set, file.url);
    return matchesOther(*this, file, source);
}

bool QueryFilter::Rule::matches(const FileItem& file, const std::optional<QString>& source) const
{
    return matches(file, source ? &*source : nullptr);
}

bool QueryFilter::Rule::matches(const FileItem& file, const QString* source,
                                const QString& lowerExtension) const
{
    if (const auto* exts = std::get_if<Exts>(&value))
        return !lowerExtension.isEmpty() && exts->set.contains(lowerExtension);
    return matchesOther(*this, file, source);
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
                                          [&](const Rule::Exts& e) { return qHash(e.set, seed); },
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
