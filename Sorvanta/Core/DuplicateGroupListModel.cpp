/*
 * Feeds QML one row per duplicate group. A reload replaces the records with the store's current
 * groups; data() then works out the requested value from the row's group on each call, so no texts
 * are cached here. The totals bypass the rows and are read straight from the store, which is held
 * by reference and must outlive the model.
 */
#include "Sorvanta/Core/DuplicateGroupListModel.h"

#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Design/Fmt.h"

#include <QSet>
#include <QVariantList>

namespace Sorvanta {

namespace {

// The file at `keep`, else the first one: the store keeps `keep` inside the group, this only
// guards that.
FileItem keptOf(const DuplicateGroup& group)
{
    if (const auto file = group.keptFile())
        return *file;
    return group.files.isEmpty() ? FileItem() : group.files.first();
}

qint64 freesOf(const DuplicateGroup& group)
{
    // Counts the first file's size for every extra copy: three files with a first size of 4,000
    // bytes give 4,000 * 2 = 8,000. The empty check comes first because first() needs an element.
    return group.files.isEmpty() ? 0 : group.files.first().size() * (group.files.size() - 1);
}

QString folderText(const FileItem& file)
{
    return Fmt::shortPath(file.url().parent());
}

QString trashFoldersOf(const DuplicateGroup& group)
{
    QStringList folders;
    // The set only answers whether a folder was seen; the list keeps group order. Extras in ~/A,
    // ~/B and ~/A give "~/A, ~/B".
    QSet<QString> seen;
    for (const FileItem& file : group.extras()) {
        const QString folder = folderText(file);
        if (!seen.contains(folder)) {
            seen.insert(folder);
            folders.append(folder);
        }
    }
    return folders.join(QStringLiteral(", "));
}

QVariantList maps(const QList<FileItem>& files)
{
    QVariantList out;
    out.reserve(files.size());
    for (const FileItem& file : files)
        out.append(FileRoles::map(file));
    return out;
}

} // namespace

DuplicateGroupListModel::DuplicateGroupListModel(const AppStore& store, QObject* parent)
    : RecordListModel(parent), m_store(store)
{
    connect(&store, &AppStore::duplicatesChanged, this, &DuplicateGroupListModel::reload);
    // The signal reports only later changes, so groups already in the store are loaded here.
    reload();
}

void DuplicateGroupListModel::reload()
{
    setRecords(m_store.duplicates());
    // Emitted after the records are replaced, so a handler finds rows and totals in step.
    emit totalsChanged();
}

int DuplicateGroupListModel::copies() const
{
    return int(m_store.duplicateCopies());
}

QString DuplicateGroupListModel::bytesText() const
{
    return Fmt::bytes(m_store.duplicatesBytes());
}

QVariant DuplicateGroupListModel::data(const QModelIndex& index, int role) const
{
    const DuplicateGroup* found = recordAt(index);
    if (!found)
        return {};
    const DuplicateGroup& group = *found;
    switch (role) {
    case groupId:
        return group.id;
    case name:
        return keptOf(group).url().fileName();
    case fileCount:
        return int(group.files.size());
    case freesText:
        return Fmt::bytes(freesOf(group));
    case keepUrl:
        // Taken from the group's own `keep`, without the fallback to the first file that the name,
        // folder and map of the kept file go through.
        return group.keep.toQUrl();
    case keptFolder:
        return folderText(keptOf(group));
    case trashFolders:
        return trashFoldersOf(group);
    case otherCount:
        return int(group.extras().size());
    case kept:
        return FileRoles::map(keptOf(group));
    case others:
        return maps(group.extras());
    default:
        return {};
    }
}

QHash<int, QByteArray> DuplicateGroupListModel::roleNames() const
{
    return {
        {groupId, "groupId"},
        {name, "name"},
        {fileCount, "fileCount"},
        {freesText, "freesText"},
        {keepUrl, "keepUrl"},
        {keptFolder, "keptFolder"},
        {trashFolders, "trashFolders"},
        {otherCount, "otherCount"},
        {kept, "kept"},
        {others, "others"},
    };
}

} // namespace Sorvanta
