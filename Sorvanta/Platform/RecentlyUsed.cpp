/*
 * Turns the desktop's recently-used XML into three hash tables, keyed by local file, application
 * name and program, that hold the newest stamp seen for each key. read() finds and loads the list
 * and hands its bytes to parse(), which fills the tables in one pass over the XML. The lookups
 * then only consult those tables, so a result reflects the list as it was when parsed. A key
 * without a usable stamp gets no entry, and its lookup gives nullopt.
 */
#include "Sorvanta/Platform/RecentlyUsed.h"

#include "Sorvanta/Platform/AppData.h"
#include "Sorvanta/Platform/DesktopEntries.h"

#include <QDir>
#include <QXmlStreamReader>

#include <cstdlib>

namespace Sorvanta::Platform {

namespace {

// ISO 8601 with optional fractions ("2024-03-01T10:20:30.123456Z"); GLib writes microseconds,
// which Qt's parser does not take, so the fraction is cut to milliseconds first.
OptionalDate isoStamp(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    QString s = text.toString();
    const qsizetype dot = s.indexOf(QLatin1Char('.'));
    if (dot > 0) {
        qsizetype end = dot + 1;
        while (end < s.size() && s.at(end).isDigit())
            ++end;
        // Keeps the dot and at most three digits, then whatever follows the fraction, such as the
        // zone. In "2024-03-01T10:20:30.123456Z" dot is 19 and end is 26, so left(23) and "Z" give
        // "2024-03-01T10:20:30.123Z". A shorter fraction such as ".5" stays whole, because end is
        // then the smaller bound.
        s = s.left(std::min(end, dot + 4)) + s.mid(end);
    }
    const QDateTime date = QDateTime::fromString(s, Qt::ISODateWithMs);
    // GLib writes the epoch (or nothing) for a stamp it never had.
    if (!date.isValid() || date.toMSecsSinceEpoch() <= 0)
        return std::nullopt;
    return date.toUTC();
}

// Older GLib wrote application stamps as seconds since 1970 in "timestamp".
OptionalDate secondsStamp(QStringView text)
{
    bool ok = false;
    const qint64 seconds = text.toLongLong(&ok);
    // An absent attribute arrives as empty text, which fails the conversion and so counts as no
    // stamp.
    if (!ok || seconds <= 0)
        return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

void keepNewest(QHash<QString, QDateTime>& map, const QString& key, const QDateTime& date)
{
    auto it = map.find(key);
    if (it == map.end())
        map.insert(key, date);
    else if (*it < date)
        *it = date;
}

OptionalDate lookUp(const QHash<QString, QDateTime>& map, const QString& key)
{
    const auto it = map.constFind(key);
    return it == map.cend() ? std::nullopt : OptionalDate(*it);
}

} // namespace

QString RecentlyUsed::defaultPath()
{
    const QString dataHome = QString::fromLocal8Bit(std::getenv("XDG_DATA_HOME"));
    // An unset variable gives an empty string, which is not absolute, so it takes the home folder
    // default just as a relative value does.
    const QString base = QDir::isAbsolutePath(dataHome) ? dataHome : QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/recently-used.xbel");
}

RecentlyUsed RecentlyUsed::read()
{
    // Desktops keep a few months of files in it, a few MB at most; lists grown large by a fault
    // have stayed far below this.
    constexpr qint64 largestList = qint64(256) << 20;
    const auto content = readStateFile(defaultPath(), largestList);
    return content ? parse(*content) : RecentlyUsed();
}

RecentlyUsed RecentlyUsed::parse(const QByteArray& xbel)
{
    RecentlyUsed out;
    QXmlStreamReader xml(xbel);
    FileUrl bookmark; // the local file of the bookmark being read, if any
    // atEnd() also turns true on a parse error, so malformed XML ends the loop and keeps the
    // entries gathered so far.
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("bookmark")) {
            bookmark = {};
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attrs = xml.attributes();
        if (xml.name() == QLatin1String("bookmark")) {
            bookmark = localFileFromUrl(attrs.value(QLatin1String("href")).toString()).value_or(FileUrl());
            if (bookmark.isEmpty())
                continue;
            OptionalDate newest;
            for (const char* key : {"visited", "modified"}) {
                const OptionalDate d = isoStamp(attrs.value(QLatin1String(key)));
                if (d && (!newest || *newest < *d))
                    newest = d;
            }
            if (!newest)
                continue;
            // The same href can occur in several bookmarks; the later stamp wins whatever their
            // order.
            auto it = out.m_files.find(bookmark);
            if (it == out.m_files.end())
                out.m_files.insert(bookmark, *newest);
            else if (*it < *newest)
                *it = *newest;
        } else if (xml.qualifiedName() == QLatin1String("bookmark:application")) {
            // Application stamps count even when the enclosing bookmark is not a local file or has
            // no stamp of its own. "timestamp" is consulted only when "modified" yields nothing.
            OptionalDate stamp = isoStamp(attrs.value(QLatin1String("modified")));
            if (!stamp)
                stamp = secondsStamp(attrs.value(QLatin1String("timestamp")));
            if (!stamp)
                continue;
            const QString name = attrs.value(QLatin1String("name")).toString();
            if (!name.isEmpty())
                keepNewest(out.m_applications, name, *stamp);
            // The key is what commandProgram makes of the exec text, so programLastUsed() must be
            // asked with that same form.
            const QString program = commandProgram(attrs.value(QLatin1String("exec")).toString());
            if (!program.isEmpty())
                keepNewest(out.m_programs, program, *stamp);
        }
    }
    return out;
}

OptionalDate RecentlyUsed::fileLastUsed(const FileUrl& file) const
{
    const auto it = m_files.constFind(file);
    return it == m_files.cend() ? std::nullopt : OptionalDate(*it);
}

OptionalDate RecentlyUsed::applicationLastUsed(const QString& name) const
{
    return lookUp(m_applications, name);
}

OptionalDate RecentlyUsed::programLastUsed(const QString& program) const
{
    return lookUp(m_programs, program);
}

} // namespace Sorvanta::Platform
