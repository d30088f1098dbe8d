#pragma once

#include "Sorvanta/Core/FileUrl.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QSharedData>
#include <QSharedDataPointer>
#include <QString>
#include <QUrl>
#include <QVariantList>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>

namespace Sorvanta {

using OptionalDate = std::optional<QDateTime>;

// Not a qHash overload: argument-dependent lookup would never find it for std::optional.
inline size_t hashDate(const OptionalDate& date)
{
    return date ? ::qHash(date->toMSecsSinceEpoch()) : 0x5bd1e995u;
}

// A date that may be absent, read like an OptionalDate but held in eight bytes instead of
// sixteen: every catalogued record carries three. It keeps the instant and whether the date was
// given in UTC or in local time (dates in other zones come back as the same instant in local
// time); an invalid date stays present and invalid.
class StoredDate {
public:
    StoredDate() = default;
    StoredDate(std::nullopt_t) {}
    StoredDate(const QDateTime& date) : m_value(encode(date)) {}
    StoredDate(const OptionalDate& date) : m_value(date ? encode(*date) : absent) {}
    StoredDate& operator=(std::nullopt_t) { return reset(), *this; }

    bool has_value() const { return m_value != absent; }
    explicit operator bool() const { return has_value(); }
    void reset() { m_value = absent; }
    // Only when present, as for an optional.
    QDateTime operator*() const { return decode(m_value); }
    QDateTime value_or(const QDateTime& fallback) const { return has_value() ? decode(m_value) : fallback; }
    operator OptionalDate() const { return has_value() ? OptionalDate(decode(m_value)) : std::nullopt; }
    // The milliseconds since the epoch, as the date would give them, without making the date:
    // orders over a whole catalogue read them for every record.
    qint64 msecsOr(qint64 whenAbsent) const
    {
        if (!has_value())
            return whenAbsent;
        return m_value == invalid ? QDateTime().toMSecsSinceEpoch() : (m_value - (m_value & 1)) / 2;
    }

    // Reading through `->` works on a date made for the purpose.
    class Arrow {
    public:
        explicit Arrow(QDateTime date) : m_date(std::move(date)) {}
        const QDateTime* operator->() const { return &m_date; }

    private:
        QDateTime m_date;
    };
    Arrow operator->() const { return Arrow(decode(m_value)); }

    friend bool operator==(const StoredDate&, const StoredDate&) = default;
    friend bool operator==(const StoredDate& date, std::nullopt_t) { return !date.has_value(); }
    friend size_t hashDate(const StoredDate& date) { return hashDate(OptionalDate(date)); }

private:
    static constexpr qint64 absent = std::numeric_limits<qint64>::min();
    static constexpr qint64 invalid = absent + 1;
    // Twice the milliseconds since the epoch, plus one for UTC; instants beyond some seventy
    // million years from now are held at that bound.
    static constexpr qint64 bound = (std::numeric_limits<qint64>::max() >> 1) - 1;
    static qint64 encode(const QDateTime& date)
    {
        if (!date.isValid())
            return invalid;
        const qint64 ms = std::clamp(date.toMSecsSinceEpoch(), -bound, bound);
        return ms * 2 + (date.timeSpec() == Qt::UTC ? 1 : 0);
    }
    static QDateTime decode(qint64 value)
    {
        if (value == invalid)
            return QDateTime();
        const bool utc = (value & 1) != 0;
        return QDateTime::fromMSecsSinceEpoch((value - (utc ? 1 : 0)) / 2, utc ? Qt::UTC : Qt::LocalTime);
    }

    qint64 m_value = absent;
};

// An sRGB colour, 0–255 per channel; the core has no GUI module, so screens convert it.
struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    double opacity = 1.0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// One catalogued file. QML reads it through the properties below (texts made in C++; the size
// only as text, since a JavaScript number cannot hold every 64-bit count).
//
// A record is one pointer to its shared, read-only fields: the catalogue, the shelves, "recent"
// and the other lists hold the same records, so a list of half a million files costs a pointer
// per member instead of a copy of each record. A setter gives the record fields of its own first.
class FileItem {
    Q_GADGET
    Q_PROPERTY(QUrl url READ qmlUrl)
    Q_PROPERTY(QString path READ qmlPath)
    Q_PROPERTY(QString name READ qmlName)
    Q_PROPERTY(QString ext READ qmlExt)
    Q_PROPERTY(QString folder READ qmlFolder)
    Q_PROPERTY(QString shortPath READ qmlShortPath)
    Q_PROPERTY(QString sizeText READ qmlSizeText)
    Q_PROPERTY(QDateTime modified READ qmlModified)
    Q_PROPERTY(QDateTime added READ qmlAdded)
    Q_PROPERTY(QDateTime lastUsed READ qmlLastUsed)
    Q_PROPERTY(QString dateText READ qmlDateText)
    Q_PROPERTY(QString arrivalText READ qmlArrivalText)

public:
    FileItem();
    FileItem(FileUrl url, qint64 size = 0, StoredDate modified = {}, StoredDate added = {},
             StoredDate lastUsed = {});

    QUrl qmlUrl() const;
    QString qmlPath() const;
    QString qmlName() const;
    QString qmlExt() const;
    QString qmlFolder() const;
    QString qmlShortPath() const;
    QString qmlSizeText() const;
    QDateTime qmlModified() const; // invalid when absent, as for the other two dates
    QDateTime qmlAdded() const;
    QDateTime qmlLastUsed() const;
    QString qmlDateText() const;
    QString qmlArrivalText() const;

    const FileUrl& url() const { return d->url; }
    qint64 size() const { return d->size; }
    const StoredDate& modified() const { return d->modified; }
    const StoredDate& added() const { return d->added; }
    const StoredDate& lastUsed() const { return d->lastUsed; }

    void setUrl(FileUrl url) { d->url = std::move(url); }
    void setSize(qint64 size) { d->size = size; }
    void setModified(StoredDate date) { d->modified = date; }
    void setAdded(StoredDate date) { d->added = date; }
    void setLastUsed(StoredDate date) { d->lastUsed = date; }

    const FileUrl& id() const { return d->url; }
    // True when both are the one shared record, so they are equal without a look at the fields.
    bool isSharedWith(const FileItem& other) const { return d == other.d; }
    friend bool operator==(const FileItem& a, const FileItem& b)
    {
        return a.d == b.d
            || (a.d->url == b.d->url && a.d->size == b.d->size && a.d->modified == b.d->modified
                && a.d->added == b.d->added && a.d->lastUsed == b.d->lastUsed);
    }

private:
    struct Fields : QSharedData {
        FileUrl url;
        qint64 size = 0;
        StoredDate modified;
        StoredDate added;
        StoredDate lastUsed;
    };
    QSharedDataPointer<Fields> d;
};

size_t qHash(const FileItem& item, size_t seed = 0);

} // namespace Sorvanta

// A record moves as plain bytes (each of its members does), so a growing catalogue list is
// reallocated in place instead of copied into a second block while the first is still held.
Q_DECLARE_TYPEINFO(Sorvanta::FileItem, Q_RELOCATABLE_TYPE);

namespace Sorvanta {

// A file proposed for a cleanup pile.
struct SweepItem {
    Q_GADGET
    Q_PROPERTY(Sorvanta::FileItem file MEMBER file)
    Q_PROPERTY(QUrl url READ qmlUrl)
    Q_PROPERTY(QString reason MEMBER reason)
    Q_PROPERTY(bool preselected MEMBER preselected)

public:
    QUrl qmlUrl() const;

    FileItem file;
    QString reason;
    bool preselected = false;

    const FileUrl& id() const { return file.url(); }
    friend bool operator==(const SweepItem&, const SweepItem&) = default;
};

size_t qHash(const SweepItem& item, size_t seed = 0);

// A set of byte-identical files, the copy best kept first.
struct DuplicateGroup {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QVariantList files READ qmlFiles)
    Q_PROPERTY(QUrl keep READ qmlKeep)
    Q_PROPERTY(QVariantList extras READ qmlExtras)
    Q_PROPERTY(QVariant keptFile READ qmlKeptFile) // a FileItem, or null

public:
    QVariantList qmlFiles() const;
    QUrl qmlKeep() const;
    QVariantList qmlExtras() const;
    QVariant qmlKeptFile() const;

    QString id; // hex SHA-256 of the content
    QList<FileItem> files;
    FileUrl keep;

    QList<FileItem> extras() const;
    std::optional<FileItem> keptFile() const;
    friend bool operator==(const DuplicateGroup&, const DuplicateGroup&) = default;
};

size_t qHash(const DuplicateGroup& group, size_t seed = 0);

struct ScanProgress {
    Q_GADGET
    Q_PROPERTY(QString folder MEMBER folder)
    Q_PROPERTY(qint64 filesSeen MEMBER filesSeen)
    Q_PROPERTY(double fraction MEMBER fraction)
    Q_PROPERTY(QString step MEMBER step)

public:
    QString folder;
    qint64 filesSeen = 0;
    double fraction = 0;
    QString step;
    friend bool operator==(const ScanProgress&, const ScanProgress&) = default;
};

struct AppInfo {
    Q_GADGET
    Q_PROPERTY(QUrl url READ qmlUrl)
    Q_PROPERTY(QDateTime lastUsed READ qmlLastUsed)
    Q_PROPERTY(QString name MEMBER name)

public:
    QUrl qmlUrl() const;
    QDateTime qmlLastUsed() const;

    FileUrl url;
    OptionalDate lastUsed;
    QString name; // as the desktop shows it: the entry's Name in the user's language

    const FileUrl& id() const { return url; }
    friend bool operator==(const AppInfo&, const AppInfo&) = default;
};

size_t qHash(const AppInfo& app, size_t seed = 0);

// The cleanup piles, in display order.
enum class PileKind { forgotten, installers, screenshots, large, duplicates };

struct PileTexts {
    const char* rawValue;
    const char* title;
    const char* badge;
    const char* trashNoun;
    const char* explanation;
};

namespace Piles {
const std::array<PileKind, 5>& allCases();
const PileTexts& texts(PileKind kind);
QString rawValue(PileKind kind);
std::optional<PileKind> fromRawValue(const QString& raw);
QString title(PileKind kind);
QString badge(PileKind kind);
QString trashNoun(PileKind kind);
QString explanation(PileKind kind);
Rgb badgeColor(PileKind kind);
std::array<Rgb, 3> cards(PileKind kind);
} // namespace Piles

// The library shelves, in display order.
enum class ShelfKind { pictures, clips, audio, docs, bundles };

struct ShelfTint {
    Rgb back;
    Rgb front;
    friend bool operator==(const ShelfTint&, const ShelfTint&) = default;
};

namespace Shelves {
const std::array<ShelfKind, 5>& allCases();
QString rawValue(ShelfKind kind);
std::optional<ShelfKind> fromRawValue(const QString& raw);
QString title(ShelfKind kind);
// The extension list in its display order; `exts` is the same list as a set.
const QStringList& extList(ShelfKind kind);
const QSet<QString>& exts(ShelfKind kind);
// The shelf whose list holds the (already lower-cased) extension exactly.
std::optional<ShelfKind> of(const QString& lowerExtension);
// What the decoders may make a picture or a playing time from, beyond an image: decided by the
// (already lower-cased) extension through the shelves above, never by a file's content.
enum class MediaKind { none, pdf, video, audio };
MediaKind mediaKind(const QString& lowerExtension);
Rgb badgeColor(ShelfKind kind);
std::array<Rgb, 3> cards(ShelfKind kind);
std::optional<ShelfTint> tint(ShelfKind kind);
bool usesGrid(ShelfKind kind);
} // namespace Shelves

// What one scan returns.
struct ScanResult {
    std::map<PileKind, QList<SweepItem>> piles; // never holds `duplicates`
    QList<DuplicateGroup> duplicates;
    QList<FileItem> files;
};

} // namespace Sorvanta
