/*
 * Gives file records their constructors and hashes, splits duplicate groups into the kept file and
 * the rest, and answers what each pile and shelf is called, how it is coloured and which
 * extensions belong to it. The pile and shelf answers come from two constant tables indexed by the
 * enum's numeric value, so enum order, row order and the allCases lists have to agree. Extension
 * lookups use a hash and sets derived once from the shelf table, which stays their single source.
 * LibraryUpkeep relies on the same extension lookup to find the shelf a moved record came from.
 */
#include "Sorvanta/Core/Models.h"

#include <QSet>

namespace Sorvanta {

FileItem::FileItem()
{
    // Records made empty share one set of fields, so a list resized or a record default-made
    // costs no allocation.
    static const QSharedDataPointer<Fields> none(new Fields);
    // Copying the pointer only raises a reference count. A later write through d detaches first,
    // so the shared empty fields are never altered.
    d = none;
}

FileItem::FileItem(FileUrl url, qint64 size, StoredDate modified, StoredDate added, StoredDate lastUsed)
    : d(new Fields)
{
    d->url = std::move(url);
    d->size = size;
    d->modified = modified;
    d->added = added;
    d->lastUsed = lastUsed;
}

size_t qHash(const FileItem& item, size_t seed)
{
    return qHashMulti(seed, item.url(), item.size(), hashDate(item.modified()), hashDate(item.added()),
        hashDate(item.lastUsed()));
}

size_t qHash(const SweepItem& item, size_t seed)
{
    return qHashMulti(seed, item.file, item.reason, item.preselected);
}

// The range hash depends on order: the same files listed in another order give a different hash.
size_t qHash(const DuplicateGroup& group, size_t seed)
{
    return qHashMulti(seed, group.id, qHashRange(group.files.begin(), group.files.end()), group.keep);
}

size_t qHash(const AppInfo& app, size_t seed)
{
    return qHashMulti(seed, app.url, hashDate(app.lastUsed), app.name);
}

// Files come out in group order: a, b, c with keep at b gives a, c. When keep matches no file, all
// of them are returned, while keptFile gives nothing.
QList<FileItem> DuplicateGroup::extras() const
{
    QList<FileItem> out;
    for (const FileItem& f : files)
        if (f.url() != keep)
            out.append(f);
    return out;
}

std::optional<FileItem> DuplicateGroup::keptFile() const
{
    for (const FileItem& f : files)
        if (f.url() == keep)
            return f;
    return std::nullopt;
}

namespace {

constexpr Rgb white{255, 255, 255};

// Rows are filled by position, so reordering these fields means reordering the values in the table
// too.
struct PileRow {
    PileTexts texts;
    Rgb badge;
    std::array<Rgb, 3> cards;
};

// One row per pile, in display order: every screen takes a pile's words and colours from here.
const std::array<PileRow, 5> pileTable{{
    {{"forgotten", "Forgotten downloads", "ZIP", "downloads",
      "Files in Downloads you haven’t opened in 90+ days"},
     {155, 81, 224}, {{{237, 227, 255}, white, {255, 224, 138}}}},
    {{"installers", "Old installers", "DMG", "installers",
      ".dmg and .pkg files for apps that are already installed"},
     {142, 142, 147}, {{white, {233, 233, 236}, {220, 230, 255}}}},
    {{"screenshots", "Old screenshots", "PNG", "screenshots", "Screenshots older than a month"},
     {47, 123, 246}, {{{236, 236, 240}, white, {220, 230, 255}}}},
    {{"large", "Large files", "MOV", "large files",
      "Files over 500 MB in Desktop, Documents and Downloads"},
     {123, 77, 255}, {{{31, 36, 51}, {200, 107, 60}, {92, 127, 168}}}},
    {{"duplicates", "Duplicates", "2×", "copies", "Exact copies of files you already have"},
     {47, 107, 255}, {{{237, 227, 255}, {237, 227, 255}, white}}},
}};

struct ShelfRow {
    const char* rawValue;
    const char* title;
    QStringList exts;
    Rgb badge;
    std::array<Rgb, 3> cards;
    std::optional<ShelfTint> tint;
    bool usesGrid;
};

// Built on the first call, since the string lists need run-time construction; C++ makes that
// initialisation thread-safe. Rows must follow ShelfKind's numeric order: two swapped rows still
// compile but give each kind the other's title and extensions.
const std::array<ShelfRow, 5>& shelfTable()
{
    static const std::array<ShelfRow, 5> table{{
        {"pictures", "Pictures",
         {"png", "jpg", "jpeg", "heic", "gif", "webp", "tiff", "bmp", "svg", "psd", "raw", "dng"},
         {47, 123, 246}, {{{243, 180, 143}, {44, 62, 102}, {232, 194, 91}}},
         ShelfTint{{201, 216, 255}, {150, 180, 255, 0.78}}, true},
        {"clips", "Clips", {"mov", "mp4", "m4v", "avi", "mkv", "webm"},
         {123, 77, 255}, {{{31, 36, 51}, {200, 107, 60}, {92, 127, 168}}}, std::nullopt, true},
        {"audio", "Audio", {"mp3", "wav", "m4a", "aif", "aiff", "flac", "ogg", "aac"},
         {255, 122, 26}, {{{255, 214, 107}, {44, 44, 46}, {255, 178, 122}}}, std::nullopt, false},
        {"docs", "Docs",
         {"pdf", "doc", "docx", "pages", "key", "ppt", "pptx", "xls", "xlsx", "numbers", "csv",
          "txt", "md", "rtf", "epub"},
         {229, 48, 43}, {{white, {244, 244, 246}, {220, 230, 255}}}, std::nullopt, true},
        {"bundles", "Bundles",
         {"zip", "rar", "7z", "xip", "tar", "gz", "tgz", "dmg", "pkg", "iso"},
         {155, 81, 224}, {{{237, 227, 255}, {217, 200, 255}, white}},
         ShelfTint{{255, 224, 138}, {255, 214, 90, 0.86}}, false},
    }};
    return table;
}

// The cast is used as an index with no range check, so kind must be one of the five enumerators,
// valued 0 to 4.
const ShelfRow& shelfRow(ShelfKind kind) { return shelfTable()[static_cast<size_t>(kind)]; }
const PileRow& pileRow(PileKind kind) { return pileTable[static_cast<size_t>(kind)]; }

} // namespace

namespace Piles {

const std::array<PileKind, 5>& allCases()
{
    static constexpr std::array<PileKind, 5> cases{PileKind::forgotten, PileKind::installers,
        PileKind::screenshots, PileKind::large, PileKind::duplicates};
    return cases;
}

const PileTexts& texts(PileKind kind) { return pileRow(kind).texts; }
// The table's text is UTF-8 and includes characters outside ASCII, such as the × in the duplicates
// badge, so reading it as Latin-1 would garble it.
QString rawValue(PileKind kind) { return QString::fromUtf8(texts(kind).rawValue); }
QString title(PileKind kind) { return QString::fromUtf8(texts(kind).title); }
QString badge(PileKind kind) { return QString::fromUtf8(texts(kind).badge); }
QString trashNoun(PileKind kind) { return QString::fromUtf8(texts(kind).trashNoun); }
QString explanation(PileKind kind) { return QString::fromUtf8(texts(kind).explanation); }
Rgb badgeColor(PileKind kind) { return pileRow(kind).badge; }
std::array<Rgb, 3> cards(PileKind kind) { return pileRow(kind).cards; }

// The match is exact and case-sensitive: "large" gives PileKind::large, while the title "Large
// files" gives nothing.
std::optional<PileKind> fromRawValue(const QString& raw)
{
    for (PileKind kind : allCases())
        if (rawValue(kind) == raw)
            return kind;
    return std::nullopt;
}

} // namespace Piles

namespace Shelves {

const std::array<ShelfKind, 5>& allCases()
{
    static constexpr std::array<ShelfKind, 5> cases{ShelfKind::pictures, ShelfKind::clips,
        ShelfKind::audio, ShelfKind::docs, ShelfKind::bundles};
    return cases;
}

QString rawValue(ShelfKind kind) { return QString::fromUtf8(shelfRow(kind).rawValue); }
QString title(ShelfKind kind) { return QString::fromUtf8(shelfRow(kind).title); }
const QStringList& extList(ShelfKind kind) { return shelfRow(kind).exts; }
Rgb badgeColor(ShelfKind kind) { return shelfRow(kind).badge; }
std::array<Rgb, 3> cards(ShelfKind kind) { return shelfRow(kind).cards; }
std::optional<ShelfTint> tint(ShelfKind kind) { return shelfRow(kind).tint; }
bool usesGrid(ShelfKind kind) { return shelfRow(kind).usesGrid; }

// The sets are filled by walking allCases, so a kind left out there would have an empty set here.
// The reference stays valid until the program's statics are destroyed.
const QSet<QString>& exts(ShelfKind kind)
{
    static const std::array<QSet<QString>, 5> sets = [] {
        std::array<QSet<QString>, 5> out;
        for (ShelfKind k : allCases())
            out[static_cast<size_t>(k)] = QSet<QString>(extList(k).begin(), extList(k).end());
        return out;
    }();
    return sets[static_cast<size_t>(kind)];
}

std::optional<ShelfKind> fromRawValue(const QString& raw)
{
    for (ShelfKind kind : allCases())
        if (rawValue(kind) == raw)
            return kind;
    return std::nullopt;
}

// The extension must already be lower-case: "png" gives pictures, "PNG" gives nothing. The answer
// for an extension must not vary during a run, because relocateInLibrary recomputes a record's
// former shelf from its old extension and gives up if that shelf's keys lack the record.
std::optional<ShelfKind> of(const QString& lowerExtension)
{
    // One hash lookup: this runs for every file on every library rebuild.
    static const QHash<QString, ShelfKind> byExt = [] {
        // Should an extension ever be listed under two shelves, the earlier one in allCases wins,
        // so a file lands on one shelf only; exts would still report it for both.
        QHash<QString, ShelfKind> out;
        for (ShelfKind k : allCases())
            for (const QString& e : extList(k))
                if (!out.contains(e))
                    out.insert(e, k);
        return out;
    }();
    const auto it = byExt.constFind(lowerExtension);
    if (it == byExt.constEnd())
        return std::nullopt;
    return *it;
}

MediaKind mediaKind(const QString& lowerExtension)
{
    // Tested before the shelf, because pdf sits in docs and would otherwise end as none.
    if (lowerExtension == QLatin1String("pdf"))
        return MediaKind::pdf;
    // An unknown extension is treated as docs merely to reach the default branch. So "mov" gives
    // video through clips, while "png", "txt" and an unlisted extension all give none.
    switch (of(lowerExtension).value_or(ShelfKind::docs)) {
    case ShelfKind::clips: return MediaKind::video;
    case ShelfKind::audio: return MediaKind::audio;
    default: return MediaKind::none;
    }
}

} // namespace Shelves

} // namespace Sorvanta
