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

// The catalogued files below moved folders, each to its place below the folder's destination.
// A file whose folder and the folder above both moved follows the nearer one. Walk order keeps
// the files of one folder together, so each folder is looked up once, not once per file.
void addFolderContents(QHash<FileUrl, FileUrl>& changes, const QList<FileItem>& files,
                       const QHash<QString, QString>& folders)
{
    QString parent;
    std::optional<std::pair<QString, QString>> parentMove; // (folder, destination) above `parent`
    for (const FileItem& file : files) {
        const QString& path = file.url.path();
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0 || changes.contains(file.url))
            continue;
        if (QStringView(path).left(slash) != parent) {
            parent = path.left(slash);
            parentMove.reset();
            for (qsizetype cut = slash; cut > 0; cut = path.lastIndexOf(QLatin1Char('/'), cut - 1)) {
                const auto it = folders.constFind(path.left(cut));
                if (it != folders.constEnd()) {
                    parentMove = std::make_pair(it.key(), it.value());
                    break;
                }
            }
        }
        if (parentMove)
            changes.insert(file.url, FileUrl::fromPath(parentMove->second + path.mid(parentMove->first.size())));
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
    QHash<QString, QString> folders;
    for (auto it = moved.constBegin(); it != moved.constEnd(); ++it)
        if (!m_catalog.position(it.key()))
            folders.insert(it.key().path(), it.value().path());
    QHash<FileUrl, FileUrl> changes = moved;
    if (!folders.isEmpty())
        addFolderContents(changes, m_files, folders);

    // Nothing is ever moved over a file, so a record that a moved record lands on (and that does
    // not move itself) stood for a file that was already gone: it makes way.
    QSet<FileUrl> replaced;
    for (auto it = changes.constBegin(); it != changes.constEnd(); ++it)
        if (m_catalog.position(it.key()) && !changes.contains(it.value()) && m_catalog.position(it.value()))
            replaced.insert(it.value());
    if (!replaced.isEmpty())
        forget(replaced);

    QList<FileItem> files = m_files;
    for (FileItem& file : files)
        if (const auto it = changes.constFind(file.url); it != changes.constEnd())
            file = withUrl(file, *it);
    relocateKeys(m_texts, changes);
    relocateKeys(m_lowerTexts, changes);
    relocateKeys(m_sources, changes);
    emit textsChanged();
    emit lowerTextsChanged();
    emit sourcesChanged();
    m_catalog.relocate(changes);
    assign(m_files, std::move(files), &AppStore::filesChanged);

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
    rebuildLibrary();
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
