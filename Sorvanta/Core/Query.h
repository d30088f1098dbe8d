#pragma once

#include "Sorvanta/Core/Models.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace Sorvanta {

// One recognised filter of a question: its family, chip text, the words it consumed and its test.
struct QueryFilter {
    // The test a filter applies to one file. The payload types are listed in a fixed order, which
    // is also the order `kind()` reports.
    struct Rule {
        // Lower-case extensions without the dot. Besides the set it keeps the short ASCII members
        // packed into integers, so testing a file compares a few integers instead of hashing.
        class Exts {
        public:
            Exts() = default;
            explicit Exts(QSet<QString> set);
            const QSet<QString>& set() const { return m_set; }
            // True when the extension, lower-cased with full case mapping, is in the set.
            bool containsLowered(QStringView extension) const;
            // The same for an extension given as a non-zero `extensionKey`.
            bool containsKey(quint64 key) const { return m_packed.contains(key); }
            friend bool operator==(const Exts& a, const Exts& b) { return a.m_set == b.m_set; }

        private:
            QSet<QString> m_set;
            QList<quint64> m_packed;
        };
        // Files whose name is a screenshot's.
        struct Screenshots {
            friend bool operator==(const Screenshots&, const Screenshots&) = default;
        };
        // Arrival dates from `start` up to, but not including, `end`. The parser hands out UTC
        // moments, so comparing against them costs no time-zone lookup per file.
        struct Dates {
            QDateTime start;
            QDateTime end;
            friend bool operator==(const Dates&, const Dates&) = default;
        };
        // Files of at least `bytes`.
        struct Larger {
            qint64 bytes = 0;
            friend bool operator==(const Larger&, const Larger&) = default;
        };
        // Files of at most `bytes`.
        struct Smaller {
            qint64 bytes = 0;
            friend bool operator==(const Smaller&, const Smaller&) = default;
        };
        // Files whose recorded download source is exactly `name`.
        struct Source {
            QString name;
            friend bool operator==(const Source&, const Source&) = default;
        };

        enum class Kind { exts, screenshots, dates, larger, smaller, source };

        std::variant<Exts, Screenshots, Dates, Larger, Smaller, Source> value;

        Kind kind() const { return static_cast<Kind>(value.index()); }

        // True when the rule holds for the file; `source` is the download source the store holds
        // for it (none when it has no record). The overloads below give the same answers.
        //
        // The search calls this for every file on every keystroke, so the tests read the stored
        // path in place and allocate nothing, except for an extension that is not short ASCII
        // (over eight characters) and for a name that begins outside ASCII or continues a
        // screenshot prefix with a non-ASCII character. Dates compare fastest when the file's
        // dates are UTC QDateTimes: local-time ones cost a time-zone conversion per call.
        bool matches(const FileItem& file, const std::optional<QString>& source) const;
        // `source` may be null: no need to copy the store's text into an optional.
        bool matches(const FileItem& file, const QString* source) const;
        // For callers that keep `extensionKey(file.url)` next to each file: the extension test
        // then compares integers and reads no string (a key of 0 falls back to the path).
        bool matches(const FileItem& file, const QString* source, quint64 extensionKey) const;

        // The file's extension, lower-cased and packed into one integer when it is at most eight
        // ASCII characters; 0 for no extension or any other.
        static quint64 extensionKey(const FileUrl& url);

        friend bool operator==(const Rule&, const Rule&) = default;
    };

    QString title; // "Kind", "From", "Size" or "When"
    QString label; // the chip text
    QString phrase; // the consumed tokens, lower-case, joined by single spaces
    Rule rule;

    // The identity in lists: title directly followed by label ("KindPDF").
    QString id() const { return title + label; }
    // The chip colour, by the rule's kind.
    Rgb color() const;

    friend bool operator==(const QueryFilter&, const QueryFilter&) = default;
};

size_t qHash(const QueryFilter::Rule& rule, size_t seed = 0);
size_t qHash(const QueryFilter& filter, size_t seed = 0);

// A parsed question: the filters in the order they were recognised, and the remaining free words
// (lower-case, in order, repetitions kept).
struct ParsedQuery {
    QList<QueryFilter> filters;
    QStringList words;
};

// Turns a typed question into filters and free words by fixed word tables. The tables are built
// once on first use (safe under concurrent first use) and only read afterwards.
namespace QueryParser {

struct KindRow {
    QStringList words;
    QString label;
    QueryFilter::Rule rule;
};

// The kind rows in the order they are tried.
const QList<KindRow>& kinds();
// Keyword to download-source display name.
const QHash<QString, QString>& sources();
// Filler words that never become free words.
const QSet<QString>& stopwords();
// "january" … "december".
const QStringList& months();

// A pure function of the text, `now` and the user's calendar: its time zone (local time) and the
// first weekday of the default locale for weeks. Never fails.
ParsedQuery parse(const QString& question, const QDateTime& now);

} // namespace QueryParser

} // namespace Sorvanta
