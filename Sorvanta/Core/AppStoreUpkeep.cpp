// Keeping the catalogue in step with files the store itself trashed, moved or renamed, without
// a rescan.
#include "Sorvanta/Core/AppStore.h"

namespace Sorvanta {

namespace {

FileItem withUrl(FileItem file, const FileUrl& url)
{
    file.url = url;
    return file;
}

template <typename Map>
void moveKey(Map& map, const FileUrl& from, const FileUrl& to)
{
    const auto it = map.find(from);
    if (it == map.end())
        return;
    auto value = std::move(*it);
    map.erase(it);
    map.insert(to, std::move(value));
}

} // namespace

void AppStore::removeFromResults(const QSet<FileUrl>& urls)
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
    m_catalog.remove(urls);
    assign(m_files, std::move(files), &AppStore::filesChanged);
    rebuildLibrary();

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
    // A moved or renamed folder carries every catalogued file below it along. Keys that are
    // catalogued files need no prefix test, so a plain rename stays one hash lookup per file.
    QList<QPair<FileUrl, FileUrl>> folders;
    for (auto it = moved.constBegin(); it != moved.constEnd(); ++it)
        if (!m_catalog.position(it.key()))
            folders.append({it.key(), it.value()});
    QHash<FileUrl, FileUrl> changes = moved;
    if (!folders.isEmpty()) {
        for (const FileItem& file : m_files) {
            if (changes.contains(file.url))
                continue;
            for (const auto& [from, to] : folders)
                if (file.url.isInside(from) && file.url != from) {
                    changes.insert(file.url, FileUrl::fromPath(to.path() + file.url.path().mid(from.path().size())));
                    break;
                }
        }
    }

    QList<FileItem> files = m_files;
    for (FileItem& file : files)
        if (const auto it = changes.constFind(file.url); it != changes.constEnd())
            file = withUrl(file, *it);
    for (auto it = changes.constBegin(); it != changes.constEnd(); ++it) {
        moveKey(m_texts, it.key(), it.value());
        moveKey(m_lowerTexts, it.key(), it.value());
        moveKey(m_sources, it.key(), it.value());
    }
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

} // namespace Sorvanta
