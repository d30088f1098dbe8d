#include "Sorvanta/Features/Split/SmartRenameViewModel.h"

namespace Sorvanta::Split {

SmartRenameViewModel::SmartRenameViewModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void SmartRenameViewModel::follow(AppStore& store)
{
    // Texts that arrive while the sheet is open change the plan but tick nothing.
    connect(&store, &AppStore::textsChanged, this, &SmartRenameViewModel::replan);
    connect(&store, &AppStore::renameFilesChanged, this, [this] {
        if (m_store->renameFiles() && *m_store->renameFiles() != m_files)
            present();
    });
}

void SmartRenameViewModel::storeSwitched()
{
    present();
}



void SmartRenameViewModel::present()
{
    m_files = m_store && m_store->renameFiles() ? *m_store->renameFiles() : QList<FileItem>{};
    m_picked.clear();
    if (m_store)
        for (const FileItem& file : m_files)
            if (m_store->texts().contains(file.url()))
                m_picked.insert(file.url());
    beginResetModel();
    m_rows = makePlan(m_files, m_options, m_store ? m_store->texts() : QHash<FileUrl, QString>{});
    endResetModel();
    emit filesChanged();
    emit planChanged();
}

void SmartRenameViewModel::replan()
{
    const QList<RenameRow> rows = makePlan(m_files, m_options, m_store ? m_store->texts() : QHash<FileUrl, QString>{});
    // The plan has one row per file and `m_files` does not change here, so normally the sizes
    // match and single rows are updated, which spares views a full reset.
    if (rows.size() != m_rows.size()) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    } else {
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (rows[i] == m_rows[i])
                continue;
            m_rows[i] = rows[i];
            // Both plans come from the same files, so only the proposed name and the note can
            // differ.
            emit dataChanged(index(int(i)), index(int(i)), {NewNameRole, NoteRole});
        }
    }
    emit planChanged();
}

void SmartRenameViewModel::setUseText(bool on)
{
    if (m_options.useText == on)
        return;
    // With text off, a file without text can get a name from its date, but present() did not tick
    // it, so the user has to.
    m_options.useText = on;
    emit optionsChanged();
    replan();
}

void SmartRenameViewModel::setUseDate(bool on)
{
    if (m_options.useDate == on)
        return;
    // With both text and date off every row keeps its current name, so no row is ready and
    // canRename() is false.
    m_options.useDate = on;
    emit optionsChanged();
    replan();
}

void SmartRenameViewModel::setDashed(bool on)
{
    if (m_options.dashed == on)
        return;
    m_options.dashed = on;
    emit optionsChanged();
    replan();
}

QString SmartRenameViewModel::title() const
{
    const auto n = m_files.size();
    // 1 gives "Rename 1 file"; 0 and 2 give "files".
    return QStringLiteral("Rename %1 file%2").arg(n).arg(n == 1 ? "" : "s");
}

bool SmartRenameViewModel::isReady(const RenameRow& row) const
{
    return m_picked.contains(row.file.url()) && changesName(row);
}

int SmartRenameViewModel::readyCount() const
{
    int n = 0;
    for (const RenameRow& row : m_rows)
        n += isReady(row) ? 1 : 0;
    return n;
}

QString SmartRenameViewModel::renameLabel() const { return QStringLiteral("Rename %1").arg(readyCount()); }

void SmartRenameViewModel::toggle(const QUrl& url)
{
    const FileUrl file = FileUrl::fromQUrl(url);
    qsizetype at = -1;
    for (qsizetype i = 0; i < m_rows.size() && at < 0; ++i)
        if (m_rows[i].file.url() == file)
            at = i;
    if (at < 0)
        return;
    if (!m_picked.remove(file))
        m_picked.insert(file);
    emit dataChanged(index(int(at)), index(int(at)), {PickedRole});
    emit planChanged();
}

void SmartRenameViewModel::rename()
{
    if (!m_store)
        return;
    // Copied out of `m_rows` before the store is called, so signals it sends back may rebuild the
    // rows without disturbing this loop.
    QList<QPair<FileItem, QString>> steps;
    for (const RenameRow& row : m_rows)
        if (isReady(row))
            steps.append({row.file, row.newName});
    if (!steps.isEmpty())
        m_store->applyRenames(steps);
}

int SmartRenameViewModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SmartRenameViewModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const RenameRow& row = m_rows[index.row()];
    switch (role) {
    case UrlRole:
        return row.file.url().toQUrl();
    case CurrentNameRole:
        return row.file.url().fileName();
    case NewNameRole:
        return row.newName;
    case NoteRole:
        return row.note.value_or(QString());
    case PickedRole:
        return m_picked.contains(row.file.url());
    default:
        return {};
    }
}

QHash<int, QByteArray> SmartRenameViewModel::roleNames() const
{
    return {{UrlRole, "url"}, {CurrentNameRole, "currentName"}, {NewNameRole, "newName"},
            {NoteRole, "note"}, {PickedRole, "picked"}};
}

} // namespace Sorvanta::Split
