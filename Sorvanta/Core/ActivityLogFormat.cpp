/*
 * Writes the activity log by appending JSON bytes to one buffer, and reads it back through Qt's
 * JSON parser with strict checks on top. Encoding runs from the array down through entries and
 * moves to single strings, so this code alone fixes key order and spacing. Decoding follows the
 * same levels, and a bad value at one level makes the level above return nothing, so the caller
 * gets the full list or none of it. Whatever the writing side emits for ids, dates and kinds has
 * to stay within what the parsing side accepts.
 */
#include "Sorvanta/Core/ActivityLogFormat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>

#include <cmath>

namespace Sorvanta::ActivityLogFormat {

namespace {

// JSON string escaping on UTF-8 bytes: only quote, backslash and control characters need it.
void appendString(QByteArray& out, const QString& text)
{
    out += '"';
    // Walking bytes is enough: in UTF-8 each byte of a multi-byte character is 0x80 or higher, so
    // none can be mistaken for a quote, a backslash or a control character.
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
                out += "\\u00" + QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
            else
                out += c;
        }
    }
    out += '"';
}

// The key is written without escaping, so it must hold no quote, backslash or control character;
// the callers pass plain literals.
void appendKey(QByteArray& out, const char* key)
{
    out += '"';
    out += key;
    out += "\":";
}

void appendMove(QByteArray& out, const ActivityEntry::Move& move)
{
    out += '{';
    appendKey(out, "original");
    appendString(out, move.original.toEncodedString());
    out += ',';
    appendKey(out, "inTrash");
    appendString(out, move.inTrash.toEncodedString());
    out += ',';
    appendKey(out, "size");
    out += QByteArray::number(move.size);
    out += '}';
}

void appendEntry(QByteArray& out, const ActivityEntry& entry)
{
    out += '{';
    appendKey(out, "id");
    appendString(out, entry.id.toString(QUuid::WithoutBraces).toUpper());
    out += ',';
    appendKey(out, "date");
    appendString(out, dateText(entry.date));
    out += ',';
    appendKey(out, "title");
    appendString(out, entry.title);
    out += ',';
    appendKey(out, "source");
    appendString(out, entry.source);
    out += ',';
    appendKey(out, "moves");
    out += '[';
    for (qsizetype i = 0; i < entry.moves.size(); ++i) {
        if (i > 0)
            out += ',';
        appendMove(out, entry.moves[i]);
    }
    out += "],";
    appendKey(out, "restored");
    out += entry.restored ? "true" : "false";
    // An absent kind leaves the key out, and parseEntry reads a missing key back as absent, so the
    // difference between no kind and an explicit trash kind survives a round trip.
    if (entry.kind) {
        out += ',';
        appendKey(out, "kind");
        appendString(out, ActivityEntry::kindName(*entry.kind));
    }
    out += '}';
}

std::optional<QString> stringAt(const QJsonObject& object, const char* key)
{
    // A missing key yields an undefined value, which is not a string, so missing and mistyped keys
    // fail alike.
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<QUuid> parseId(const QString& text)
{
    // The form is checked first because QUuid::fromString also takes braces and reports a failure
    // only as a null id. Both letter cases pass, though encode writes upper case. The expression
    // is static, so it is built once.
    static const QRegularExpression canonical(QStringLiteral(
        "^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    if (!canonical.match(text).hasMatch())
        return std::nullopt;
    return QUuid::fromString(text);
}

// Integers only; a JSON number written with a fraction of zero still is one.
std::optional<qint64> parseSize(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    // A number held as an integer is taken from the variant directly, since going through double
    // would round values above 2^53.
    const QVariant variant = value.toVariant();
    if (variant.metaType().id() == QMetaType::LongLong)
        return variant.toLongLong();
    const double number = value.toDouble();
    // The bound lies just under 2^63, about 9.223e18, so the cast below cannot overflow. 1e3 gives
    // 1000, while 2.5 is refused.
    if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) >= 9.2e18)
        return std::nullopt;
    return qint64(number);
}

std::optional<ActivityEntry::Move> parseMove(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const std::optional<QString> original = stringAt(object, "original");
    const std::optional<QString> inTrash = stringAt(object, "inTrash");
    if (!original || !inTrash)
        return std::nullopt;
    ActivityEntry::Move move;
    // Only files of this machine: see localFileFromUrl.
    const std::optional<FileUrl> originalUrl = localFileFromUrl(*original);
    const std::optional<FileUrl> inTrashUrl = localFileFromUrl(*inTrash);
    const std::optional<qint64> size = parseSize(object.value(QLatin1String("size")));
    if (!originalUrl || !inTrashUrl || !size)
        return std::nullopt;
    move.original = *originalUrl;
    move.inTrash = *inTrashUrl;
    move.size = *size;
    return move;
}

std::optional<ActivityEntry> parseEntry(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    ActivityEntry entry;

    const std::optional<QString> id = stringAt(object, "id");
    const std::optional<QString> date = stringAt(object, "date");
    const std::optional<QString> title = stringAt(object, "title");
    const std::optional<QString> source = stringAt(object, "source");
    if (!id || !date || !title || !source)
        return std::nullopt;
    const std::optional<QUuid> uuid = parseId(*id);
    const std::optional<QDateTime> moment = parseDate(*date);
    if (!uuid || !moment)
        return std::nullopt;
    entry.id = *uuid;
    entry.date = *moment;
    entry.title = *title;
    entry.source = *source;

    const QJsonValue moves = object.value(QLatin1String("moves"));
    if (!moves.isArray())
        return std::nullopt;
    // An empty array is fine and leaves the entry without moves. One bad move rejects the entry
    // and with it the whole log, which ActivityStore::load answers by marking the file to be set
    // aside.
    for (const QJsonValue& item : moves.toArray()) {
        const std::optional<ActivityEntry::Move> move = parseMove(item);
        if (!move)
            return std::nullopt;
        entry.moves.append(*move);
    }

    const QJsonValue restored = object.value(QLatin1String("restored"));
    if (!restored.isBool())
        return std::nullopt;
    entry.restored = restored.toBool();

    const QJsonValue kind = object.value(QLatin1String("kind"));
    // Three outcomes: a known name sets the kind, a missing key or null leaves it absent, and an
    // unknown name or another type rejects the entry.
    if (kind.isString()) {
        entry.kind = ActivityEntry::kindNamed(kind.toString());
        if (!entry.kind)
            return std::nullopt;
    } else if (!kind.isUndefined() && !kind.isNull()) {
        return std::nullopt;
    }
    return entry;
}

} // namespace

QString dateText(const QDateTime& date)
{
    // An invalid date is written as 1970-01-01T00:00:00Z, because an empty text would make decode
    // refuse the whole log.
    const QDateTime moment = date.isValid() ? date.toUTC() : QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    return moment.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) + QLatin1Char('Z');
}

std::optional<QDateTime> parseDate(const QString& text)
{
    // Groups 1 to 6 are the date and time fields, 7 is the Z, and 8 to 10 are the sign, hours and
    // minutes of an offset. A fraction of a second has no place in the pattern and so does not
    // match.
    static const QRegularExpression form(QStringLiteral(
        "^(\\d{4})-(\\d{2})-(\\d{2})[Tt](\\d{2}):(\\d{2}):(\\d{2})(?:([Zz])|([+-])(\\d{2}):(\\d{2}))$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const auto number = [&](int group) { return match.captured(group).toInt(); };
    const QDate day(number(1), number(2), number(3));
    const QTime time(number(4), number(5), number(6));
    // The pattern checks digits only; this turns away values such as 30 February or hour 24.
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    int offset = 0;
    // Group 7 is empty exactly when the text matched with a numeric offset.
    if (match.captured(7).isEmpty()) {
        const int hours = number(9);
        const int minutes = number(10);
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        offset = (hours * 60 + minutes) * 60 * (match.captured(8) == QLatin1String("-") ? -1 : 1);
    }
    // The fields are read as if they were UTC and the offset is then taken away: 15:07:31+01:00
    // has offset 3600 and becomes 14:07:31 UTC, and 10:00:00-02:30 has offset -9000 and becomes
    // 12:30:00.
    return QDateTime(day, time, Qt::UTC).addSecs(-offset);
}

QByteArray encode(const QList<ActivityEntry>& entries)
{
    QByteArray out;
    // An empty list gives "[]", which decode returns as an empty list, distinct from the nothing
    // it returns on failure.
    out += '[';
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (i > 0)
            out += ',';
        appendEntry(out, entries[i]);
    }
    out += ']';
    return out;
}

std::optional<QList<ActivityEntry>> decode(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Empty input is a parse error, and well-formed JSON with an object at the top is refused as
    // well.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<ActivityEntry> entries;
    const QJsonArray array = document.array();
    entries.reserve(array.size());
    for (const QJsonValue& value : array) {
        std::optional<ActivityEntry> entry = parseEntry(value);
        if (!entry)
            return std::nullopt;
        entries.append(std::move(*entry));
    }
    return entries;
}

} // namespace Sorvanta::ActivityLogFormat
