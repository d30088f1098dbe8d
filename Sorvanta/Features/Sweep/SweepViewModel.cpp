/*
 * Answers each question the sweep screen asks from the store's current state, and turns the
 * screen's actions into store calls. Store signals lead to refresh(), which recounts the ticks and
 * emits changed(), upon which QML reads the getters again. Two figures are held here instead of
 * being worked out on reading: the tick count, and the total in m_total, which has its own signal
 * and its own refresh. m_store may be null; it is tested before use, directly or through a helper
 * such as nextPile().
 */
#include "Sorvanta/Features/Sweep/SweepViewModel.h"

#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Design/Fmt.h"
#include "Sorvanta/Features/Sweep/SweepTexts.h"

#include <QMetaEnum>

namespace Sorvanta::Sweep {

SweepViewModel::SweepViewModel(QObject* parent) : QObject(parent)
{
    connect(&m_total, &CountingTotal::textChanged, this, &SweepViewModel::totalTextChanged);
}

void SweepViewModel::follow(AppStore& store)
{
    Q_UNUSED(store);
    // These signals must cover the store state the getters read: a getter that comes to read
    // anything else needs that state's signal here, or its binding goes stale.
    followAll({&AppStore::phaseChanged, &AppStore::progressChanged, &AppStore::pilesChanged, &AppStore::duplicatesChanged,
               &AppStore::selectedPileChanged, &AppStore::sectionChanged, &AppStore::checkedChanged,
               &AppStore::justClearedChanged},
              &SweepViewModel::refresh);
    // A shorter list, so that a tick, a change of pile or scan progress leaves the total alone.
    followAll({&AppStore::phaseChanged, &AppStore::pilesChanged, &AppStore::duplicatesChanged}, &SweepViewModel::refreshTotal);
}

void SweepViewModel::storeSwitched()
{
    m_chips.setStore(m_store);
    // A screen built over a store that already holds piles shows their total at once.
    m_total.jumpTo(m_store && !scanning() ? m_store->sweepTotal() : 0);
    // During a scan the jump went to 0 and this call turns the total to pending; otherwise it
    // shows the sum the jump has just set.
    refreshTotal();
    refresh();
}



void SweepViewModel::refresh()
{
    // Counted once per change of the store, not once per binding that shows the count.
    m_tickedCount = countTicked();
    // Emitted after the count is stored, because bindings may read m_tickedCount during the emit
    // and would otherwise get the previous count.
    emit changed();
}

void SweepViewModel::refreshTotal()
{
    if (scanning())
        m_total.showPending();
    else
        m_total.show(m_store ? m_store->sweepTotal() : 0);
}

bool SweepViewModel::scanning() const
{
    return m_store && m_store->phase() == AppStore::scanning;
}

QString SweepViewModel::progressLine() const
{
    return m_store ? Sweep::progressLine(m_store->progress()) : QString();
}

QString SweepViewModel::percentText() const
{
    return QString::number(percent(m_store ? m_store->progress().fraction : 0)) + QLatin1Char('%');
}

double SweepViewModel::progressFraction() const
{
    // A fraction of 1.2 gives 1.0 and one of -0.1 gives 0.0.
    return m_store ? std::clamp(m_store->progress().fraction, 0.0, 1.0) : 0.0;
}

const QList<SweepItem>& SweepViewModel::items() const
{
    // The shared empty list lets the method return a reference even without a store or a pile.
    // Otherwise the reference points into the store's own piles, so it must not be kept across a
    // call that may change them.
    static const QList<SweepItem> none;
    if (!m_store)
        return none;
    const auto it = m_store->piles().find(m_store->selectedPile());
    return it == m_store->piles().end() ? none : it->second;
}

qsizetype SweepViewModel::countTicked() const
{
    if (!m_store || m_store->checked().isEmpty())
        return 0;
    // Only ticks on items of the selected pile count: with five files ticked, three of them in
    // this pile, the result is 3.
    const QSet<FileUrl>& ticked = m_store->checked();
    qsizetype n = 0;
    for (const SweepItem& item : items())
        n += ticked.contains(item.file.url());
    return n;
}

SweepViewModel::Body SweepViewModel::body() const
{
    // The order of the tests decides: a cleared note for the selected pile wins even over rows,
    // while a note for another pile is ignored. Rows then win over a running scan, so a pile with
    // one item already shows its list while scanning.
    if (m_store && m_store->justCleared() && m_store->justCleared()->pile == m_store->selectedPile())
        return cleared;
    if (itemCount() > 0)
        return list;
    return scanning() ? reading : empty;
}

QString SweepViewModel::bodyName() const
{
    // The string is the enumerator's own name, so renaming a Body case changes what QML receives.
    return QString::fromLatin1(QMetaEnum::fromType<Body>().valueToKey(body()));
}

QString SweepViewModel::pileTitle() const
{
    return m_store ? Piles::title(m_store->selectedPile()) : QString();
}

QString SweepViewModel::detailLine() const
{
    if (!m_store)
        return {};
    return Sweep::detailLine(m_store->selectedPile(), itemCount(), m_store->bytes(m_store->selectedPile()));
}

QString SweepViewModel::trashSelectedLabel() const
{
    return Sweep::trashSelectedLabel(tickedCount());
}

QString SweepViewModel::trashAllLabel() const
{
    return Sweep::trashAllLabel(itemCount());
}

QString SweepViewModel::emptyText() const
{
    return m_store ? Sweep::emptyText(m_store->selectedPile()) : QString();
}

QString SweepViewModel::clearedTitle() const
{
    return m_store && m_store->justCleared() ? Sweep::clearedTitle(m_store->justCleared()->pile) : QString();
}

QString SweepViewModel::clearedBytesText() const
{
    return m_store && m_store->justCleared() ? Fmt::bytes(m_store->justCleared()->bytes) : QString();
}

// Worked out anew from the current bytes at each call. The message, the review button and
// reviewNext() all ask here, so they follow the same choice.
std::optional<PileKind> SweepViewModel::nextPile() const
{
    if (!m_store || !m_store->justCleared())
        return std::nullopt;
    const AppStore* store = m_store;
    return Sweep::nextPile(store->justCleared()->pile, [store](PileKind p) { return store->bytes(p); });
}

QString SweepViewModel::clearedMessageTail() const
{
    if (!m_store || !m_store->justCleared())
        return {};
    const std::optional<PileKind> next = nextPile();
    return Sweep::clearedMessageTail(next, next ? m_store->bytes(*next) : 0);
}

QString SweepViewModel::reviewLabel() const
{
    const std::optional<PileKind> next = nextPile();
    return next ? Sweep::reviewLabel(*next) : QString();
}

void SweepViewModel::rescan()
{
    if (m_store && !scanning())
        m_store->scan(false);
}

void SweepViewModel::selectPile(const QString& rawPile)
{
    // A raw value that matches no pile is ignored, as is a call without a store.
    if (const std::optional<PileKind> pile = Piles::fromRawValue(rawPile); pile && m_store)
        m_store->select(*pile);
}

void SweepViewModel::reviewNext()
{
    // A value here implies a store, since nextPile() returns none without one.
    if (const std::optional<PileKind> next = nextPile())
        m_store->select(*next);
}

void SweepViewModel::requestTrash(const QList<SweepItem>& items)
{
    // The files are copied out before the store is called, because trashAll() passes a reference
    // into the store's own pile.
    QList<FileItem> files;
    files.reserve(items.size());
    for (const SweepItem& item : items)
        files << item.file;
    // The pile's title names the request's source, and with it the "don't ask again" choice.
    if (m_store && !files.isEmpty())
        m_store->requestTrash(files, m_store->selectedPile(), Piles::title(m_store->selectedPile()));
}

void SweepViewModel::trashSelected()
{
    if (m_store)
        requestTrash(m_store->checkedItems());
}

void SweepViewModel::trashAll()
{
    requestTrash(items());
}

void SweepViewModel::toggle(const QUrl& url)
{
    const FileUrl file = FileUrl::fromQUrl(url);
    if (m_store && !file.isEmpty())
        m_store->toggle(file);
}

void SweepViewModel::trashOne(const QUrl& url)
{
    if (!m_store)
        return;
    const FileUrl wanted = FileUrl::fromQUrl(url);
    // Only the selected pile is searched, so a file outside it starts no request. The loop is left
    // right after the request, and the list is not walked on once the store has been called.
    for (const SweepItem& item : items())
        if (item.file.url() == wanted) {
            requestTrash({item});
            return;
        }
}

} // namespace Sorvanta::Sweep
