/*
 * Parses grouped key files into a hash of groups, each a hash of keys to unescaped values. Parsing
 * is lenient: lines that are neither a header nor a usable pair are skipped without an error, so
 * only a failed read yields no KeyFile.
 */
#include "Sorvanta/Platform/KeyFile.h"

#include "Sorvanta/Platform/AppData.h"

#include <QList>

namespace Sorvanta::Platform {

namespace {

// Works left to right and consumes escapes in pairs, so an escaped backslash followed by "s" gives
// a backslash and "s", not a space. A lone backslash at the end is kept.
QString unescape(const QString& raw)
{
    if (!raw.contains(QLatin1Char('\\')))
        return raw;
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        if (c != QLatin1Char('\\') || i + 1 == raw.size()) {
            out.append(c);
            continue;
        }
        const QChar next = raw.at(++i);
        switch (next.unicode()) {
        case 's': out.append(QLatin1Char(' ')); break;
        case 'n': out.append(QLatin1Char('\n')); break;
        case 't': out.append(QLatin1Char('\t')); break;
        case 'r': out.append(QLatin1Char('\r')); break;
        case '\\': out.append(QLatin1Char('\\')); break;
        default: out.append(QLatin1Char('\\')).append(next); break; // left for the caller (Exec quoting)
        }
    }
    return out;
}

} // namespace

std::optional<KeyFile> KeyFile::read(const QString& path)
{
    const auto content = readWholeFile(path);
    if (!content)
        return std::nullopt;
    return parse(*content);
}

KeyFile KeyFile::parse(const QByteArray& content)
{
    KeyFile out;
    QHash<QString, QString>* group = nullptr;
    for (const QByteArray& rawLine : content.split('\n')) {
        // Trimming also drops the carriage return of CRLF files.
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // A repeated header continues the earlier group. The pointer stays valid because
            // m_groups grows only here, where it is replaced at once.
            group = &out.m_groups[line.mid(1, line.size() - 2)];
            continue;
        }
        // The first "=" splits, so "a=b=c" gives key "a" and value "b=c". Pairs before any header
        // or with an empty key are dropped.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!group || eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        // Trimmed before unescaping, so a leading or trailing "\s" survives as a space.
        group->insert(key, unescape(line.mid(eq + 1).trimmed()));
    }
    return out;
}

// A key written with nothing after "=" gives an empty string, distinct from an absent key.
std::optional<QString> KeyFile::value(const QString& group, const QString& key) const
{
    const auto g = m_groups.constFind(group);
    if (g == m_groups.cend())
        return std::nullopt;
    const auto v = g->constFind(key);
    if (v == g->cend())
        return std::nullopt;
    return *v;
}

} // namespace Sorvanta::Platform
