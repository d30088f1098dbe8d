// Keeping the catalogue in step with files the store itself trashed, moved or renamed, without
// a rescan.
#include "Sorvanta/Core/AppStore.h"

#include <vector>

namespace Sorvanta {

namespace {

FileItem withUrl(FileItem file, const FileUrl& url)
{
    file.url = url;
    return file;
}

// Moves the entries of moved files all at once: each is taken out before any is put at its
// destination, so in a chain (a to c, b to a) c gets a's entry and a gets b's, in any map order.
template <typename Map>
void relocateKeys(Map& map, const QHash<FileUrl, FileUrl>& moved)
{
    std::vector<std::pair<FileUrl, typename Map::mapped_type>> taken;
    for (auto it = moved.constBegin(); it != moved.constEnd(); ++it) {
        const auto at = map.find(it.key());
        if (at == map.end())
            continue;
        taken.emplace_back(it.value(), std::move(*at));
        map.erase(at);
    }
    for (auto& [to, value] : taken)
        map.insert(to, std::move(value));
}

// The catalogued files below moved folders (`folders`: the folder path and name of each moved
// location, to its destination), each to its place below the folder's destination. A file whose
// folder and the folder above both moved follows the nearer one. Each folder that holds
// catalogued files is looked up once, through views of the paths, not copies.
void addFolderContents(QHash<FileUrl, FileUrl>& changes, const QList<FileItem>& files,
                       const QHash<std::pair<QStringView, QStringView>, const FileUrl*>& folders)
{
    using Move = std::optional<std::pair<qsizetype, const FileUrl*>>; // (the folder's path length, destination)
    QHash<QStringView, Move> byParent;
    for (const FileItem& file : files) {
        const QString& parent = file.url.folderPath();
        if (parent.size() <= 1)
            continue; // the root, or directly in it
        auto known = byParent.constFind(parent);
        if (known == byParent.constEnd()) {
            Move move;
            for (qsizetype cut = parent.size(); cut > 0 && !move;) {
                const qsizetype slash = parent.lastIndexOf(QLatin1Char('/'), cut - 1);
                const QStringView folder = slash == 0 ? QStringView(u"/") : QStringView(parent).left(slash);
                const auto it = folders.constFind({folder, QStringView(parent).sliced(slash + 1, cut - slash - 1)});
                if (it != folders.constEnd())
                    move = std::make_pair(cut, *it);
                cut = slash;
            }
            known = byParent.insert(parent, move);
        }
        if (*known && !changes.contains(file.url))
            changes.insert(file.url, FileUrl::fromPath((*known)->second->path() + parent.mid((*known)->first)
                                                       + QLatin1Char('/') + file.url.fileName()));
    }
}

} // namespace

void AppStore::removeFromResults(const QSet<FileUrl>& urls)
{
    if (m_upkeepSinceScan)
        m_upkeepSinceScan->append({urls, {}});
    forget(urls);
    rebuildLibrary();
}

void AppStore::forget(const QSet<FileUrl>& urls)
{
    QList<FileItem> files;
    files.reserve(m_files.size());
    for (const FileItem& file : m_files)
        if (!urls.contains(file.url))
            files.append(file);
    for (const FileUrl& url : urls) {
        m_texts.remove(url);
        m_lowerTexts.remove(url);
        m_sources.remove(url);
    }
    emit textsChanged();
    emit lowerTextsChanged();
    emit sourcesChanged();
    m_catalog.remove(m_files, urls);
    assign(m_files, std::move(files), &AppStore::filesChanged);

    auto piles = m_piles;
    for (auto& [kind, items] : piles)
        items.removeIf([&](const SweepItem& item) { return urls.contains(item.file.url); });
    assign(m_piles, std::move(piles), &AppStore::pilesChanged);

    QSet<FileUrl> checked = m_checked;
    for (const FileUrl& url : urls)
        checked.remove(url);
    assign(m_checked, std::move(checked), &AppStore::checkedChanged);

    QList<DuplicateGroup> groups;
    for (DuplicateGroup group : m_duplicates) {
        group.files.removeIf([&](const FileItem& f) { return urls.contains(f.url); });
        if (group.files.size() < 2)
            continue; // a single remaining file is an ordinary file again
        const bool keepRemains = std::any_of(group.files.begin(), group.files.end(),
                                             [&](const FileItem& f) { return f.url == group.keep; });
        if (!keepRemains)
            group.keep = group.files.first().url;
        groups.append(std::move(group));
    }
    assign(m_duplicates, std::move(groups), &AppStore::duplicatesChanged);
}

void AppStore::relocate(const QHash<FileUrl, FileUrl>& moved)
{
    if (moved.isEmpty())
        return;
    if (m_upkeepSinceScan)
        m_upkeepSinceScan->append({{}, moved});
    // A moved or renamed folder carries every catalogued file below it along. Keys that are
    // catalogued files need no prefix test, so a plain rename stays one hash lookup per file.
    QHash<std::pair<QStringView, QStringView>, const FileUrl*> folders; // views into `moved`, which outlives them
    for (auto it = moved.constBegin(); it != moved.constEnd(); ++it)
        if (!m_catalog.position(it.key()))
            folders.insert({it.key().folderPath(), it.key().fileName()}, &it.value());
    QHash<FileUrl, FileUrl> changes = moved;
    if (!folders.isEmpty())
        addFolderContents(changes, m_files, folders);

    // Nothing is ever moved over a file, so a record that a moved record lands on (and that does
    // not move itself) stood for a file that was already gone: it makes way.
    QSet<FileUrl> replaced;
    qsizetype recordsMoved = 0;
    for (auto it = changes.constBegin(); it != changes.constEnd(); ++it) {
        if (!m_catalog.position(it.key()))
            continue;
        ++recordsMoved;
        if (!changes.contains(it.value()) && m_catalog.position(it.value()))
            replaced.insert(it.value());
    }
    if (!replaced.isEmpty())
        forget(replaced);

    relocateKeys(m_texts, changes);
    relocateKeys(m_lowerTexts, changes);
    relocateKeys(m_sources, changes);
    emit textsChanged();
    emit lowerTextsChanged();
    emit sourcesChanged();
    // Records are found through the index, not by testing every record against the map. When
    // none moved (files brought in from outside the catalogue), the records and the library
    // lists are as they were.
    if (recordsMoved > 0) {
        QList<FileItem> files = m_files;
        for (auto it = changes.constBegin(); it != changes.constEnd(); ++it)
            if (const auto i = m_catalog.position(it.key()))
                files[*i] = withUrl(files[*i], it.value());
        m_catalog.relocate(changes);
        assign(m_files, std::move(files), &AppStore::filesChanged);
    }

    auto piles = m_piles;
    for (auto& [kind, items] : piles)
        for (SweepItem& item : items)
            if (const auto it = changes.constFind(item.file.url); it != changes.constEnd())
                item.file = withUrl(item.file, *it);
    assign(m_piles, std::move(piles), &AppStore::pilesChanged);

    QSet<FileUrl> checked;
    for (const FileUrl& url : m_checked)
        checked.insert(changes.value(url, url));
    assign(m_checked, std::move(checked), &AppStore::checkedChanged);

    QList<DuplicateGroup> groups = m_duplicates;
    for (DuplicateGroup& group : groups) {
        for (FileItem& file : group.files)
            if (const auto it = changes.constFind(file.url); it != changes.constEnd())
                file = withUrl(file, *it);
        group.keep = changes.value(group.keep, group.keep);
    }
    assign(m_duplicates, std::move(groups), &AppStore::duplicatesChanged);
    if (recordsMoved > 0 || !replaced.isEmpty())
        rebuildLibrary();
    else
        catchUpLibrary();
}

void AppStore::replayUpkeep(const QList<UpkeepStep>& steps)
{
    for (const UpkeepStep& step : steps) {
        if (!step.removed.isEmpty())
            removeFromResults(step.removed);
        relocate(step.moved);
    }
}

} // namespace Sorvanta
