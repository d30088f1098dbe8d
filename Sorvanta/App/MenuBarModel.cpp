/*
 * Derives the tray panel's figures from the store and turns clicks in the panel into store calls.
 * Texts, colours and the fraction are computed on each read and announced by one changed() signal.
 * The pile list is instead a snapshot held by TopPileListModel, which refreshPiles() rebuilds when
 * piles or duplicates change. openPile() and reviewInSweep() first set the store's place and then
 * ask for the main window, so the window opens on the right screen.
 */
#include "Sorvanta/App/MenuBarModel.h"

#include "Sorvanta/App/DiskMeterModel.h"
#include "Sorvanta/App/ShellColors.h"
#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Design/Fmt.h"

#include <algorithm>

namespace Sorvanta::App {

namespace {
constexpr qint64 lowSpaceLimit = 10'000'000'000;

// The channels are divided by 255 because fromRgbF() takes 0 to 1, so 51 becomes 0.2. The opacity
// is passed on undivided and has to be in that range already.
QColor toColor(const Rgb& rgb)
{
    return QColor::fromRgbF(float(rgb.red / 255.0), float(rgb.green / 255.0), float(rgb.blue / 255.0),
                            float(rgb.opacity));
}
} // namespace

int TopPileListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TopPileListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& row = m_rows.at(index.row());
    switch (role) {
    case BadgeRole:
        return Piles::badge(row.kind);
    case TitleRole:
    case Qt::DisplayRole:
        return Piles::title(row.kind);
    case BadgeColorRole:
        return toColor(Piles::badgeColor(row.kind));
    case SizeRole:
        return Fmt::bytes(row.bytes);
    default:
        return {};
    }
}

QHash<int, QByteArray> TopPileListModel::roleNames() const
{
    return {{BadgeRole, "badge"}, {TitleRole, "title"}, {BadgeColorRole, "badgeColor"}, {SizeRole, "size"}};
}

void TopPileListModel::setRows(const QList<Row>& rows)
{
    // Equal rows return early, so a refresh without effect does not reset the model and make its
    // views rebuild their rows.
    if (rows == m_rows)
        return;
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

MenuBarModel::MenuBarModel(AppStore& store, QObject* parent)
    : QObject(parent), m_store(store), m_topPiles(new TopPileListModel(this))
{
    for (auto signal : {&AppStore::freeBytesChanged, &AppStore::totalBytesChanged, &AppStore::phaseChanged,
                        &AppStore::pilesChanged, &AppStore::duplicatesChanged})
        connect(&store, signal, this, &MenuBarModel::changed);
    connect(&store, &AppStore::pilesChanged, this, &MenuBarModel::refreshPiles);
    connect(&store, &AppStore::duplicatesChanged, this, &MenuBarModel::refreshPiles);
    // Fills the list from the store's present state, since the connections above only report later
    // changes.
    refreshPiles();
}

bool MenuBarModel::isLowSpace(qint64 freeBytes)
{
    // 9,999,999,999 bytes count as low, 10,000,000,000 do not.
    return freeBytes >= 1 && freeBytes < lowSpaceLimit;
}

QList<TopPileListModel::Row> MenuBarModel::topPiles(const std::function<qint64(PileKind)>& bytes)
{
    QList<TopPileListModel::Row> rows;
    // Sizes 5, 0, 9, 5, 2 in pile order come out as 9, 5, 5: the empty pile is skipped, the stable
    // sort keeps the earlier 5 first, and the 2 falls to the limit of three.
    for (PileKind kind : Piles::allCases())
        if (const qint64 size = bytes(kind); size > 0)
            rows.append({kind, size});
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.bytes > b.bytes; });
    if (rows.size() > 3)
        rows.resize(3);
    return rows;
}

qint64 MenuBarModel::freeBytes() const
{
    return m_store.freeBytes();
}

QString MenuBarModel::driveSymbol() const
{
    return lowSpace() ? QStringLiteral("externaldrive.fill.badge.exclamationmark") : QStringLiteral("externaldrive");
}

QString MenuBarModel::labelText() const
{
    QString text = Fmt::bytes(freeBytes());
    text.replace(QChar(0x20), QChar(0x2009));
    return text;
}

QString MenuBarModel::totalText() const
{
    return Fmt::bytes(m_store.totalBytes());
}

QString MenuBarModel::freeText() const
{
    return Fmt::bytes(freeBytes()) + QStringLiteral(" free");
}

QColor MenuBarModel::freeColor() const
{
    return lowSpace() ? ShellColors::lowSpaceFigure : ShellColors::ink;
}

double MenuBarModel::usedFraction() const
{
    return DiskMeterModel::usedFraction(m_store);
}

QColor MenuBarModel::barColor() const
{
    // Follows the absolute limit, not DiskMeterModel's nine tenths. With 150 GB free of 2 TB the
    // disk is 92.5 % used, so the sidebar's bar is orange while this one keeps the ink colour.
    return lowSpace() ? ShellColors::warningOrange : ShellColors::ink;
}

QString MenuBarModel::sweepText() const
{
    // Depends on the phase as well as the total, so phaseChanged has to be among the signals
    // forwarded to changed().
    return m_store.phase() == AppStore::scanning ? QStringLiteral("…") : Fmt::bytes(m_store.sweepTotal());
}

QString MenuBarModel::warningText() const
{
    return QStringLiteral("Your computer is almost full. Apps may slow down and updates can fail below 10 GB.");
}

void MenuBarModel::openPile(int row)
{
    // A row outside the current snapshot is ignored, for instance one clicked just as the list
    // shrank.
    if (row < 0 || row >= m_topPiles->rows().size())
        return;
    m_store.select(m_topPiles->rows().at(row).kind);
    emit openMainWindowRequested();
}

void MenuBarModel::reviewInSweep()
{
    m_store.setSection(AppSection::sweep);
    emit openMainWindowRequested();
}

void MenuBarModel::scanAgain()
{
    m_store.scan(false);
}

void MenuBarModel::refreshPiles()
{
    m_topPiles->setRows(topPiles([this](PileKind kind) { return m_store.bytes(kind); }));
}

} // namespace Sorvanta::App
