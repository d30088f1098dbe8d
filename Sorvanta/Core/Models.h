#pragma once

#include "Sorvanta/Core/FileUrl.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <optional>

namespace Sorvanta {

using OptionalDate = std::optional<QDateTime>;

// Not a qHash overload: argument-dependent lookup would never find it for std::optional.
inline size_t hashDate(const OptionalDate& date)
{
    return date ? ::qHash(date->toMSecsSinceEpoch()) : 0x5bd1e995u;
}

// An sRGB colour, 0–255 per channel; the core has no GUI module, so screens convert it.
struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    double opacity = 1.0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// One catalogued file.
struct FileItem {
    FileUrl url;
    qint64 size = 0;
    OptionalDate modified;
    OptionalDate added;
    OptionalDate lastUsed;

    const FileUrl& id() const { return url; }
    friend bool operator==(const FileItem&, const FileItem&) = default;
};

size_t qHash(const FileItem& item, size_t seed = 0);

// A file proposed for a cleanup pile.
struct SweepItem {
    FileItem file;
    QString reason;
    bool preselected = false;

    const FileUrl& id() const { return file.url; }
    friend bool operator==(const SweepItem&, const SweepItem&) = default;
};

size_t qHash(const SweepItem& item, size_t seed = 0);

// A set of byte-identical files, the copy best kept first.
struct DuplicateGroup {
    QString id; // hex SHA-256 of the content
    QList<FileItem> files;
    FileUrl keep;

    QList<FileItem> extras() const;
    std::optional<FileItem> keptFile() const;
    friend bool operator==(const DuplicateGroup&, const DuplicateGroup&) = default;
};

size_t qHash(const DuplicateGroup& group, size_t seed = 0);

struct ScanProgress {
    QString folder;
    qint64 filesSeen = 0;
    double fraction = 0;
    QString step;
    friend bool operator==(const ScanProgress&, const ScanProgress&) = default;
};

struct AppInfo {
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
