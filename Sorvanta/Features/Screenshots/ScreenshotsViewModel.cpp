/*
 * Turns the store's screenshots into the flat list of heading and tile rows that the page
 * displays, along with its header, banner and empty texts. Changes to screenshots, texts, filter
 * or column count all lead to rebuild(), which filters, groups by month, cuts each month into rows
 * and merges them into the model. It keeps the filtered list in m_shown, from which the rename
 * actions then work. The single changed() signal covers the derived properties, so it is sent
 * after the rows and m_shown are up to date.
 */
#include "Sorvanta/Features/Screenshots/ScreenshotsViewModel.h"

#include "Sorvanta/Design/Fmt.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>

namespace Sorvanta::Screenshots {

ScreenshotsViewModel::ScreenshotsViewModel(QObject* parent)
    : RecordListModel(parent)
{
}

void ScreenshotsViewModel::follow(AppStore& store)
{
    Q_UNUSED(store);
    followAll({&AppStore::screenshotsChanged, &AppStore::textsChanged}, &ScreenshotsViewModel::rebuild);
    // Phase and piles feed only the empty text and the banner, not the rows, so the properties are
    // announced without a rebuild.
    followAll({&AppStore::phaseChanged, &AppStore::pilesChanged}, &ScreenshotsViewModel::changed);
}

void ScreenshotsViewModel::storeSwitched()
{
    rebuild();
}



void ScreenshotsViewModel::setOnlyText(bool on)
{
    if (m_onlyText == on)
        return;
    m_onlyText = on;
    emit onlyTextChanged();
    rebuild();
}

void ScreenshotsViewModel::setColumns(int columns)
{
    // rebuild() steps through the tiles by this number, so zero would keep its loop from ever
    // ending. Clamping comes before the comparison: 0 while the value is already 1 counts as no
    // change.
    columns = std::max(1, columns);
    if (m_columns == columns)
        return;
    m_columns = columns;
    emit columnsChanged();
    rebuild();
}

void ScreenshotsViewModel::rebuild()
{
    // Without a store both lists are empty, so the merge below clears the model of the previous
    // store's rows.
    const QList<FileItem> all = m_store ? m_store->screenshots() : QList<FileItem>{};
    m_shown = m_store ? shownScreenshots(all, m_store->texts(), m_onlyText) : QList<FileItem>{};
    m_months = monthsOf(m_shown);
    QList<ScreenshotRow> rows;
    for (const Month& month : m_months) {
        // The key uses the ISO date rather than the heading text, so it stays the same whatever
        // the locale. The heading row has the bare date as its key; tile rows add a position,
        // which keeps keys unique within the list.
        const QString monthKey = month.start.toString(Qt::ISODate);
        rows.append({monthKey, true, monthHeading(month.start),
                     QStringLiteral("%1 screenshots").arg(month.files.size()), {}});
        // The count above is taken before this cap: a month of 300 files reads "300 screenshots"
        // but yields 120 tiles, which is 30 rows at 4 columns.
        const int tiles = std::min(int(month.files.size()), kTilesPerMonth);
        // With 10 tiles and 4 columns, first runs 0, 4, 8 and the last row holds two tiles. The
        // keys end in these positions, so another column count changes which rows keep their
        // identity.
        for (int first = 0; first < tiles; first += m_columns) {
            ScreenshotRow row{monthKey + QLatin1Char(' ') + QString::number(first), false, {}, {}, {}};
            for (int i = first; i < std::min(first + m_columns, tiles); ++i)
                row.tiles.append(tile(month.files[i]));
            rows.append(std::move(row));
        }
    }
    // The comparison includes the tile maps, so a newly read text that alters a caption or tooltip
    // marks its row as changed even though the key is the same.
    mergeRecords(rows, [](const ScreenshotRow& a, const ScreenshotRow& b) { return a == b; });
    emit changed();
}

QString ScreenshotsViewModel::subtitle() const
{
    // Counts and sums all of the store's screenshots, so the text filter does not alter the
    // subtitle.
    const QList<FileItem> all = m_store ? m_store->screenshots() : QList<FileItem>{};
    qint64 total = 0;
    for (const FileItem& file : all)
        total += file.size();
    return QStringLiteral("%1 screenshots \u00b7 %2 \u00b7 text inside each one is searchable")
        .arg(QLocale().toString(qlonglong(all.size())), Fmt::bytes(total));
}

bool ScreenshotsViewModel::canSmartRename() const
{
    // Asks the same function as smartRename(), so the action is enabled exactly when there is
    // something to offer.
    return m_store && !renameOffer(m_shown, m_store->texts()).isEmpty();
}

bool ScreenshotsViewModel::bannerShown() const { return m_store && m_store->bytes(PileKind::screenshots) > 0; }

QString ScreenshotsViewModel::bannerBytes() const { return Fmt::bytes(m_store ? m_store->bytes(PileKind::screenshots) : 0); }

QString ScreenshotsViewModel::bannerTail() const
{
    qsizetype items = 0;
    // A store with no entry for this pile leaves the count at 0.
    if (m_store)
        if (const auto it = m_store->piles().find(PileKind::screenshots); it != m_store->piles().end())
            items = it->second.size();
    return QStringLiteral(" in %1 screenshots older than a month").arg(items);
}

QString ScreenshotsViewModel::emptyText() const
{
    return m_store && m_store->phase() == AppStore::scanning ? QStringLiteral("Still reading…")
                                                             : QStringLiteral("No screenshots found.");
}

void ScreenshotsViewModel::smartRename()
{
    if (!m_store)
        return;
    const QList<FileItem> offer = renameOffer(m_shown, m_store->texts());
    if (!offer.isEmpty())
        m_store->setRenameFiles(offer);
}

void ScreenshotsViewModel::renameOne(const QUrl& url)
{
    if (!m_store)
        return;
    const FileUrl wanted = FileUrl::fromQUrl(url);
    // The file must still be among the shown ones and have a text; a URL from an outdated tile
    // matches nothing and the call has no effect.
    for (const FileItem& file : m_shown)
        if (file.url() == wanted && m_store->texts().contains(wanted)) {
            m_store->setRenameFiles(QList<FileItem>{file});
            return;
        }
}

void ScreenshotsViewModel::copyText(const QUrl& url) const
{
    if (!m_store)
        return;
    const auto it = m_store->texts().constFind(FileUrl::fromQUrl(url));
    if (it == m_store->texts().constEnd())
        return;
    if (auto* clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(*it);
    }
}

void ScreenshotsViewModel::review()
{
    if (m_store)
        m_store->select(PileKind::screenshots);
}

QVariantMap ScreenshotsViewModel::tile(const FileItem& file) const
{
    // Uses m_store unchecked: rebuild() calls this per shown file, and without a store there are
    // none.
    const auto it = m_store->texts().constFind(file.url());
    const QString* text = it == m_store->texts().constEnd() ? nullptr : &*it;
    return {{QStringLiteral("url"), file.url().toQUrl()},
            {QStringLiteral("name"), file.url().fileName()},
            {QStringLiteral("caption"), captionOf(text)},
            {QStringLiteral("tooltip"), text ? *text : Fmt::shortPath(file.url())},
            {QStringLiteral("hasText"), text != nullptr}};
}

QVariant ScreenshotsViewModel::data(const QModelIndex& index, int role) const
{
    // An index without a record gives an empty variant for every role.
    const ScreenshotRow* row = recordAt(index);
    if (!row)
        return {};
    switch (role) {
    case KindRole:
        return row->heading ? QStringLiteral("heading") : QStringLiteral("tiles");
    case HeadingRole:
        return row->headingText;
    case CountTextRole:
        return row->countText;
    case TilesRole:
        return row->tiles;
    default:
        return {};
    }
}

QHash<int, QByteArray> ScreenshotsViewModel::roleNames() const
{
    return {{KindRole, "kind"}, {HeadingRole, "heading"}, {CountTextRole, "countText"}, {TilesRole, "tiles"}};
}

} // namespace Sorvanta::Screenshots
