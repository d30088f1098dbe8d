/*
 * Turns the cache into the JSON bytes of its file and back. Encoding appends by hand to one
 * buffer, so the escaping, the number form and the lack of white space are decided here. Decoding
 * leaves the parsing to Qt and then checks the type of each field it takes. Neither direction
 * hands out a partial result: one bad entry makes the whole call return nothing.
 */
#include "Sorvanta/Core/TextIndexFile.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <charconv>
#include <cmath>

namespace Sorvanta::TextIndexFile {

namespace {

// Standard JSON string escaping, plus "\/" for a slash, over the UTF-8 form of the text.
void appendString(QByteArray& out, const QString& text)
{
    static const char hex[] = "0123456789abcdef";
    const QByteArray utf8 = text.toUtf8();
    out.append('"');
    const char* begin = utf8.constData();
    // `run` marks the first byte not yet written, so plain stretches are copied in one piece. For
    // a/b the slash first flushes "a", then writes its escape, and the append after the loop
    // writes "b".
    const char* run = begin;
    const char* const end = begin + utf8.size();
    for (const char* p = begin; p != end; ++p) {
        // Bytes of multi-byte UTF-8 characters are 0x80 and up. As a signed char they would be
        // negative, fall below 0x20 and be escaped as control characters.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c != '"' && c != '\\' && c != '/')
            continue;
        out.append(run, p - run);
        run = p + 1;
        switch (c) {
        case '"': out.append("\\\"", 2); break;
        case '\\': out.append("\\\\", 2); break;
        case '/': out.append("\\/", 2); break;
        case '\b': out.append("\\b", 2); break;
        case '\f': out.append("\\f", 2); break;
        case '\n': out.append("\\n", 2); break;
        case '\r': out.append("\\r", 2); break;
        case '\t': out.append("\\t", 2); break;
        default: {
            const char escaped[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xf]};
            out.append(escaped, sizeof escaped);
        }
        }
    }
    out.append(run, end - run);
    out.append('"');
}

bool appendNumber(QByteArray& out, double value)
{
    // JSON has no form for NaN or infinity, while to_chars would write them as words.
    if (!std::isfinite(value))
        return false;
    char buffer[32];
    // The shortest decimal form that parses back to exactly this double.
    const auto [last, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc())
        return false;
    out.append(buffer, last - buffer);
    return true;
}

} // namespace

std::optional<QByteArray> encode(const QHash<QString, IndexEntry>& cache)
{
    QByteArray out;
    // Counts one byte per UTF-16 unit plus 64 per entry for the field names, the number and the
    // source; the extra eighth leaves room for escapes and multi-byte characters. A path of 36 and
    // a text of 700 give 802, so 902 is reserved. Too low a guess only costs a reallocation.
    qsizetype estimate = 2;
    for (auto it = cache.cbegin(); it != cache.cend(); ++it)
        estimate += it.key().size() + it.value().text.size() + 64;
    out.reserve(estimate + estimate / 8);
    out.append('{');
    bool first = true;
    for (auto it = cache.cbegin(); it != cache.cend(); ++it) {
        if (!first)
            out.append(',');
        first = false;
        appendString(out, it.key());
        out.append(":{\"mtime\":");
        if (!appendNumber(out, it.value().mtime))
            return std::nullopt;
        out.append(",\"text\":");
        appendString(out, it.value().text);
        if (it.value().source) {
            out.append(",\"source\":");
            appendString(out, *it.value().source);
        }
        out.append('}');
    }
    out.append('}');
    return out;
}

std::optional<QHash<QString, IndexEntry>> decode(const QByteArray& data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject top = document.object();
    QHash<QString, IndexEntry> cache;
    cache.reserve(top.size());
    for (auto it = top.constBegin(); it != top.constEnd(); ++it) {
        if (!it.value().isObject())
            return std::nullopt;
        const QJsonObject entry = it.value().toObject();
        const QJsonValue mtime = entry.value(QLatin1String("mtime"));
        const QJsonValue text = entry.value(QLatin1String("text"));
        const QJsonValue source = entry.value(QLatin1String("source"));
        // A missing field reads as undefined, so this test catches absent fields as well as wrong
        // types.
        if (!mtime.isDouble() || !text.isString())
            return std::nullopt;
        // Both a missing source and an explicit null mean that there is none; any other non-string
        // rejects the file.
        if (!source.isUndefined() && !source.isNull() && !source.isString())
            return std::nullopt;
        IndexEntry record{mtime.toDouble(), text.toString(), std::nullopt};
        if (source.isString())
            record.source = source.toString();
        cache.insert(it.key(), std::move(record));
    }
    return cache;
}

} // namespace Sorvanta::TextIndexFile
