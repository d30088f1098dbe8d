/*
 * Presents the sidebar as a flat list whose rows are fixed, while their trailing texts and
 * highlight are read live from the store. The static table in rows() gives section, icon, title
 * and header; trailing() and green() add what depends on the row's position and the scan phase.
 * Store signals lead to refresh(), which names only the roles affected. A click goes the other
 * way, through activate() to the store's section.
 */
#include "Sorvanta/App/SidebarModel.h"

#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Design/Fmt.h"

#include <QKeySequence>

namespace Sorvanta::App {

namespace {

// Positions in the rows() table, in the same order. trailing() and green() choose by them, so a
// row added, removed or moved in the table needs the same change here; sweepRow, for example, is 4
// and has to match the fifth entry.
enum RowIndex { homeRow, askRow, recentRow, screenshotsRow, sweepRow, duplicatesRow, activityRow,
                desktopRow, documentsRow, downloadsRow, splitRow };

QString keyHint(const QKeySequence& keys)
{
    return keys.toString(QKeySequence::NativeText);
}

} // namespace

SidebarModel::SidebarModel(AppStore& store, QObject* parent) : QAbstractListModel(parent), m_store(store)
{
    // Copied into the lambdas below, which outlive this constructor.
    const QList<int> counts{TrailingRole, GreenRole};
    connect(&store, &AppStore::sectionChanged, this, [this] { refresh({SelectedRole}); });
    for (auto signal : {&AppStore::phaseChanged, &AppStore::recentChanged, &AppStore::screenshotsChanged,
                        &AppStore::pilesChanged, &AppStore::duplicatesChanged})
        connect(&store, signal, this, [this, counts] { refresh(counts); });
}

// A header text stands on the first row of its group only: "Clean up" on Sweep and "Locations" on
// Desktop. The other rows leave it empty.
const QList<SidebarModel::Row>& SidebarModel::rows()
{
    static const QList<Row> table{
        {AppSection::home, QStringLiteral("house"), QStringLiteral("Home"), {}},
        {AppSection::search, QStringLiteral("magnifyingglass"), QStringLiteral("Ask"), {}},
        {AppSection::recent, QStringLiteral("clock"), QStringLiteral("Recent"), {}},
        {AppSection::screenshots, QStringLiteral("camera.viewfinder"), QStringLiteral("Screenshots"), {}},
        {AppSection::sweep, QStringLiteral("sparkles"), QStringLiteral("Sweep"), QStringLiteral("Clean up")},
        {AppSection::duplicates, QStringLiteral("square.on.square"), QStringLiteral("Duplicates"), {}},
        {AppSection::activity, QStringLiteral("clock.arrow.circlepath"), QStringLiteral("Activity"), {}},
        {AppSection::forFolder(QStringLiteral("Desktop")), QStringLiteral("folder"), QStringLiteral("Desktop"),
         QStringLiteral("Locations")},
        {AppSection::forFolder(QStringLiteral("Documents")), QStringLiteral("folder"), QStringLiteral("Documents"), {}},
        {AppSection::forFolder(QStringLiteral("Downloads")), QStringLiteral("folder"), QStringLiteral("Downloads"), {}},
        {AppSection::split, QStringLiteral("rectangle.split.2x1"), QStringLiteral("Split view"), {}},
    };
    return table;
}

bool SidebarModel::isLit(const AppSection& row, const AppSection& current)
{
    if (row == current)
        return true;
    // The table has no row for the apps screen or a shelf, so Home stays lit while one of them is
    // open.
    return row.kind() == AppSection::home
        && (current.kind() == AppSection::apps || current.kind() == AppSection::shelf);
}

QString SidebarModel::trailing(int row) const
{
    // During a scan the four rows with figures show an ellipsis instead of a count or size. The
    // key hints of Ask and Split view do not depend on the phase, and rows without a case show
    // nothing.
    const bool scanning = m_store.phase() == AppStore::scanning;
    const QString busy = QStringLiteral("…");
    switch (row) {
    case askRow:
        return keyHint(QKeySequence(Qt::CTRL | Qt::Key_F));
    case recentRow:
        return scanning ? busy : QString::number(m_store.recent().size());
    case screenshotsRow:
        return scanning ? busy : QString::number(m_store.screenshots().size());
    case sweepRow:
        return scanning ? busy : Fmt::bytes(m_store.sweepTotal());
    case duplicatesRow:
        return scanning ? busy : Fmt::bytes(m_store.duplicatesBytes());
    case splitRow:
        return keyHint(QKeySequence(Qt::CTRL | Qt::Key_Backslash));
    default:
        return {};
    }
}

bool SidebarModel::green(int row) const
{
    // The same two rows whose trailing text is a byte size. Scanning is excluded so that the
    // ellipsis is not green; in other phases a size of zero is green too.
    return (row == sweepRow || row == duplicatesRow) && m_store.phase() != AppStore::scanning;
}

int SidebarModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows().size());
}

QVariant SidebarModel::data(const QModelIndex& index, int role) const
{
    // A valid index has no negative row, so only the upper bound is left to test.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row& row = rows().at(index.row());
    switch (role) {
    case IconRole:
        return row.icon;
    case TitleRole:
    case Qt::DisplayRole:
        return row.title;
    case TrailingRole:
        return trailing(index.row());
    case GreenRole:
        return green(index.row());
    case SelectedRole:
        return isLit(row.section, m_store.section());
    case HeaderRole:
        return row.header;
    default:
        return {};
    }
}

QHash<int, QByteArray> SidebarModel::roleNames() const
{
    return {{IconRole, "icon"}, {TitleRole, "title"}, {TrailingRole, "trailing"},
            {GreenRole, "green"}, {SelectedRole, "selected"}, {HeaderRole, "header"}};
}

void SidebarModel::activate(int row)
{
    // A row outside the table is ignored. No signal is sent from here: the highlight is refreshed
    // when the store reports sectionChanged.
    if (row >= 0 && row < rowCount())
        m_store.setSection(rows().at(row).section);
}

void SidebarModel::refresh(const QList<int>& roles)
{
    // Covers the whole table, rows 0 to 10, because one change can touch several rows: a new
    // section unlights one row and lights another, and a phase change alters all the figures.
    emit dataChanged(index(0), index(rowCount() - 1), roles);
}

} // namespace Sorvanta::App
