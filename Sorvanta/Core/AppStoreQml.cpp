// The store's face for QML: readers of the fields as QML takes them, and overloads of the
// operations that take what QML hands over. Each overload converts and calls the C++ operation,
// so the two never differ in what they do.
#include "Sorvanta/Core/AppStore.h"

#include "Sorvanta/Core/Query.h"
#include "Sorvanta/Core/VariantLists.h"
#include "Sorvanta/Design/Fmt.h"
#include "Sorvanta/Platform/Clock.h"

#include <QMetaEnum>

namespace Sorvanta {

namespace {

// Translates between the store's C++ types and what QML can hold. Readers turn optionals into a
// value or null, sizes into text and lists into variant lists. Operations go the other way: names
// become kinds, text becomes ids, and files in several forms pass through fileFromQml before the
// C++ overload is called. Input that does not convert is mostly dropped or read as empty, so a bad
// value from QML raises no error. connectQmlFace ties the derived properties to the signals of the
// fields they are computed from.
QVariant nullVariant() { return QVariant::fromValue(nullptr); }

template <typename T>
QVariant optionalVariant(const std::optional<T>& value)
{
    // An empty optional becomes a variant holding nullptr, which QML sees as null rather than
    // undefined.
    return value ? QVariant::fromValue(*value) : nullVariant();
}

std::optional<QUuid> uuidFromText(const QString& text)
{
    const QUuid id = QUuid::fromString(text);
    // fromString gives a null id for text it cannot parse, so malformed text and the all-zero id
    // both end as no id.
    return id.isNull() ? std::nullopt : std::optional<QUuid>(id);
}

// A file: URL QML handed over, as a QUrl or as its text.
FileUrl urlFromQml(const QVariant& value)
{
    // The type is compared exactly, so a number or another convertible value is not taken for a
    // URL and yields an empty FileUrl.
    if (value.metaType() == QMetaType::fromType<QUrl>())
        return FileUrl::fromQUrl(value.toUrl());
    if (value.metaType() == QMetaType::fromType<QString>())
        return FileUrl::fromQUrl(QUrl(value.toString()));
    return {};
}

} // namespace

int PileMap::count(const QString& rawPileKind) const
{
    const QList<SweepItem>* items = find(rawPileKind);
    return items ? int(items->size()) : 0;
}

QVariantList PileMap::items(const QString& rawPileKind) const
{
    const QList<SweepItem>* found = find(rawPileKind);
    return found ? variantList(*found) : QVariantList();
}

// Returns null both for an unknown name and for a kind with no entry, which callers show as zero
// or an empty list. The pointer leads into the map, so use it before the piles change.
const QList<SweepItem>* PileMap::find(const QString& rawPileKind) const
{
    const auto kind = Piles::fromRawValue(rawPileKind);
    if (!kind)
        return nullptr;
    const auto it = piles.find(*kind);
    return it == piles.end() ? nullptr : &it->second;
}

void AppStore::connectQmlFace()
{
    // Sizes depend on the piles and on the duplicate groups, so either change must announce the
    // totals.
    connect(this, &AppStore::pilesChanged, this, &AppStore::totalsChanged);
    connect(this, &AppStore::duplicatesChanged, this, &AppStore::totalsChanged);
    // checkedItems() reads the ticks, the piles and the selected pile, so each of these three
    // signals has to refresh it. Calling this method twice would double every notification.
    connect(this, &AppStore::checkedChanged, this, &AppStore::checkedItemsChanged);
    connect(this, &AppStore::pilesChanged, this, &AppStore::checkedItemsChanged);
    connect(this, &AppStore::selectedPileChanged, this, &AppStore::checkedItemsChanged);
}

QString AppStore::phaseName() const
{
    // valueToKey returns null for a value outside the enum, which gives an empty string here.
    return QString::fromLatin1(QMetaEnum::fromType<Phase>().valueToKey(m_phase));
}

QVariant AppStore::qmlIndexing() const { return optionalVariant(m_indexing); }
QString AppStore::freeBytesText() const { return Fmt::bytes(m_freeBytes); }
QString AppStore::totalBytesText() const { return Fmt::bytes(m_totalBytes); }
QString AppStore::qmlSelectedPile() const { return Piles::rawValue(m_selectedPile); }
QVariantList AppStore::qmlCheckedItems() const { return variantList(checkedItems()); }

QVariantMap AppStore::qmlBytesTexts() const
{
    QVariantMap out;
    for (PileKind kind : Piles::allCases())
        out.insert(Piles::rawValue(kind), Fmt::bytes(bytes(kind)));
    return out;
}

QString AppStore::sweepTotalText() const { return Fmt::bytes(sweepTotal()); }
QString AppStore::duplicatesBytesText() const { return Fmt::bytes(duplicatesBytes()); }

QVariantMap AppStore::qmlShelfBytesTexts() const
{
    QVariantMap out;
    for (ShelfKind kind : Shelves::allCases())
        out.insert(Shelves::rawValue(kind), Fmt::bytes(shelfBytes(kind)));
    return out;
}

QString AppStore::freedThisWeekText() const { return Fmt::bytes(freedThisWeek()); }
QString AppStore::freedThisMonthText() const { return Fmt::bytes(freedThisMonth()); }
QVariant AppStore::qmlToast() const { return optionalVariant(m_toast); }
QVariant AppStore::qmlPendingTrash() const { return optionalVariant(m_pendingTrash); }
QVariant AppStore::qmlJustCleared() const { return optionalVariant(m_justCleared); }

QVariant AppStore::qmlRenameFiles() const
{
    // Null means no rename list is set, while a set list with no files gives an empty list.
    return m_renameFiles ? QVariant(variantList(*m_renameFiles)) : nullVariant();
}

void AppStore::setQmlRenameFiles(const QVariant& files)
{
    // Both null and undefined from QML clear the list.
    if (files.isNull() || !files.isValid()) {
        setRenameFiles(std::nullopt);
        return;
    }
    QList<FileItem> list;
    // Values that name no file are skipped. If none convert, an empty list is set, which is not
    // the same as clearing it.
    for (const QVariant& value : files.toList())
        if (auto file = fileFromQml(value))
            list.append(*file);
    setRenameFiles(list);
}

std::optional<FileItem> AppStore::fileFromQml(const QVariant& value) const
{
    // Items that already carry a FileItem are used as handed over, without a catalogue lookup.
    // Plain URLs are resolved further down.
    if (value.metaType() == QMetaType::fromType<FileItem>())
        return value.value<FileItem>();
    if (value.metaType() == QMetaType::fromType<SweepItem>())
        return value.value<SweepItem>().file;
    if (value.metaType() == QMetaType::fromType<AskResult>())
        return value.value<AskResult>().file;
    const FileUrl url = urlFromQml(value);
    if (url.isEmpty())
        return std::nullopt;
    // The index finds every catalogued location and confirms it against the record, so a
    // location it does not find is not catalogued.
    if (const auto position = m_catalog.position(url, m_files))
        return m_files[*position];
    // An uncatalogued location still yields an item, built from its URL alone, so callers can act
    // on files outside the catalogue.
    return FileItem{url};
}

QVariantList AppStore::shelf(const QString& rawShelfKind) const
{
    const auto kind = Shelves::fromRawValue(rawShelfKind);
    return kind ? variantList(shelf(*kind)) : QVariantList();
}

QString AppStore::shelfBytesText(const QString& rawShelfKind) const
{
    const auto kind = Shelves::fromRawValue(rawShelfKind);
    // An unknown shelf name reads as zero bytes, the same text an empty shelf gives.
    return Fmt::bytes(kind ? shelfBytes(*kind) : 0);
}

QString AppStore::bytesText(const QString& rawPileKind) const
{
    const auto kind = Piles::fromRawValue(rawPileKind);
    return Fmt::bytes(kind ? bytes(*kind) : 0);
}

void AppStore::select(const QString& rawPileKind)
{
    if (const auto kind = Piles::fromRawValue(rawPileKind))
        select(*kind);
}

void AppStore::toggle(const QUrl& url)
{
    const FileUrl file = FileUrl::fromQUrl(url);
    // Without this check an empty URL would be inserted among the ticks.
    if (!file.isEmpty())
        toggle(file);
}

void AppStore::setKeep(const QString& groupID, const QUrl& url)
{
    // No check is needed here, since the C++ overload ignores a URL that is not in the group.
    setKeep(groupID, FileUrl::fromQUrl(url));
}

QVariantList AppStore::ask(const QString& question, int limit) const
{
    // The question is parsed against the current time, so the same words can give other results on
    // a later day.
    return variantList(ask(QueryParser::parse(question, Platform::Clock::now()), limit));
}

void AppStore::requestTrash(const QVariantList& files, const QString& pile, const QString& source)
{
    QList<FileItem> items;
    for (const QVariant& value : files)
        if (auto file = fileFromQml(value))
            items.append(*file);
    // An unknown pile name passes on as no pile, and the request still goes ahead.
    requestTrash(items, Piles::fromRawValue(pile), source);
}

void AppStore::trashDuplicates(const QVariantList& groups)
{
    QList<DuplicateGroup> chosen;
    for (const QVariant& value : groups) {
        // A group passed whole is used as it stands, while an id is looked up in the store's
        // current groups. An id that matches none adds nothing.
        if (value.metaType() == QMetaType::fromType<DuplicateGroup>()) {
            chosen.append(value.value<DuplicateGroup>());
            continue;
        }
        const QString id = value.toString();
        for (const DuplicateGroup& group : m_duplicates)
            if (group.id == id) {
                chosen.append(group);
                break;
            }
    }
    trashDuplicates(chosen);
}

void AppStore::confirm(const QVariant& request, bool dontAskAgain)
{
    // Any other type, null included, is ignored, so nothing is confirmed unless QML hands back a
    // real request.
    if (request.metaType() == QMetaType::fromType<TrashRequest>())
        confirm(request.value<TrashRequest>(), dontAskAgain);
}

void AppStore::putBack(const QString& entryID)
{
    if (const auto id = uuidFromText(entryID))
        putBack(*id);
}

void AppStore::showInTrash(const QString& entryID) const
{
    // Unlike putBack, this goes ahead when the text is no valid id and passes on an empty one.
    showInTrash(uuidFromText(entryID));
}

void AppStore::transfer(const QVariantList& urls, const QUrl& folder, bool copy)
{
    QList<FileUrl> files;
    for (const QVariant& value : urls) {
        // Going through fileFromQml lets the list mix URLs with file, sweep and answer items.
        if (const auto file = fileFromQml(value))
            files.append(file->url());
    }
    transfer(files, FileUrl::fromQUrl(folder), copy);
}

void AppStore::applyRenames(const QVariantList& plan)
{
    QList<QPair<FileItem, QString>> steps;
    for (const QVariant& value : plan) {
        QVariant file;
        QString name;
        // A step comes as an object with file and name or as a pair, so {file: u, name: "b.txt"}
        // and [u, "b.txt"] give the same step.
        if (value.metaType() == QMetaType::fromType<QVariantMap>()) {
            const QVariantMap map = value.toMap();
            file = map.value(QStringLiteral("file"));
            name = map.value(QStringLiteral("name")).toString();
        } else {
            const QVariantList pair = value.toList();
            // A list of any other length is skipped, and the remaining steps keep their order.
            if (pair.size() != 2)
                continue;
            file = pair[0];
            name = pair[1].toString();
        }
        if (auto item = fileFromQml(file))
            steps.append({*item, name});
    }
    applyRenames(steps);
}

} // namespace Sorvanta
