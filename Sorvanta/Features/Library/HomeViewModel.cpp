/*
 * Builds what the home page shows from the store: greeting, header figures, folder tiles, sweep
 * cards and the files that just landed. Nearly all of it is computed when read and refreshed
 * through one shared `changed` signal; the landed files alone are kept in a model, refilled by
 * `followLanded`. The tiles and cards carry raw names, which the page can hand back to
 * `openFolder` and `openPile` to move the store to the matching place.
 */
#include "Sorvanta/Features/Library/HomeViewModel.h"

#include "Sorvanta/Core/AppSection.h"
#include "Sorvanta/Design/Fmt.h"
#include "Sorvanta/Design/Palette.h"
#include "Sorvanta/Features/Library/LibraryTexts.h"
#include "Sorvanta/Platform/Clock.h"

#include <QColor>
#include <QLocale>

namespace Sorvanta::Library {

namespace {

QColor color(const Rgb& rgb)
{
    // The three channels run from 0 to 255, while the opacity is a fraction from 0 to 1 and so is
    // set separately.
    QColor c(rgb.red, rgb.green, rgb.blue);
    c.setAlphaF(float(rgb.opacity));
    return c;
}

QString grouped(qsizetype count)
{
    // Digits are grouped as the default locale does it: 12345 reads "12,345" in US English.
    return QLocale().toString(qlonglong(count));
}

// The sweep cards in the order the home page shows them (the large files have none).
constexpr PileKind cardPiles[] = {PileKind::duplicates, PileKind::installers, PileKind::forgotten, PileKind::screenshots};

} // namespace

HomeViewModel::HomeViewModel(QObject* parent) : QObject(parent) {}

void HomeViewModel::follow(AppStore& store)
{
    followAll({&AppStore::phaseChanged, &AppStore::filesChanged, &AppStore::freeBytesChanged, &AppStore::activityChanged,
               &AppStore::shelvesChanged, &AppStore::appsChanged, &AppStore::pilesChanged, &AppStore::duplicatesChanged,
               &AppStore::totalsChanged},
              &HomeViewModel::changed);
    // The landed files need a slot of their own, because they are copied into a model and a bare
    // `changed` would leave the old rows there.
    connect(&store, &AppStore::justLandedChanged, this, &HomeViewModel::followLanded);
}

void HomeViewModel::storeSwitched()
{
    // Fills the rows from the new store, or empties them when there is none, and emits `changed`,
    // which also refreshes the other properties.
    followLanded();
}

bool HomeViewModel::scanning() const
{
    return m_store && m_store->phase() == AppStore::scanning;
}

QString HomeViewModel::greeting() const
{
    // The hour must be the user's own: 22:30 UTC is 00:30 at two hours ahead, so the greeting gets
    // 0 and not 22.
    return Texts::greeting(Platform::Clock::now().toLocalTime().time().hour());
}

QString HomeViewModel::subtitle() const
{
    const QString free = Fmt::bytes(m_store ? m_store->freeBytes() : 0) + QStringLiteral(" free");
    if (scanning())
        return QStringLiteral("Reading your folders… · ") + free;
    return grouped(m_store ? m_store->files().size() : 0) + QStringLiteral(" files · ") + free;
}

bool HomeViewModel::freedShown() const
{
    // A single freed byte is enough to show the line; zero hides it.
    return m_store && m_store->freedThisWeek() >= 1;
}

QString HomeViewModel::freedText() const
{
    return QStringLiteral("You freed ") + Fmt::bytes(m_store ? m_store->freedThisWeek() : 0)
        + QStringLiteral(" this week");
}

QVariantList HomeViewModel::folders() const
{
    // A shelf kind without an entry here gets an empty badge.
    static const QHash<ShelfKind, QString> badges{{ShelfKind::pictures, "HEIC"}, {ShelfKind::clips, "MOV"},
                                                 {ShelfKind::audio, "MP3"},     {ShelfKind::docs, "PDF"},
                                                 {ShelfKind::bundles, "ZIP"}};
    // Not the opposite of `scanning()`: with no store both are false, so a tile then shows the
    // count 0 and no caption.
    const bool ready = m_store && m_store->phase() == AppStore::ready;
    QVariantList out;
    for (ShelfKind kind : Shelves::allCases()) {
        QVariantList cards;
        for (const Rgb& rgb : Shelves::cards(kind))
            cards << color(rgb);
        // A shelf may have no tint of its own; the tile then takes the same neutral back and
        // translucent white front as the Apps tile below.
        const auto tint = Shelves::tint(kind);
        qsizetype count = 0;
        if (m_store) {
            const auto it = m_store->shelves().find(kind);
            // A shelf the store has no entry for counts as 0 files.
            count = it == m_store->shelves().end() ? 0 : it->second.size();
        }
        const qint64 bytes = m_store ? m_store->shelfBytes(kind) : 0;
        out << QVariantMap{
            {"title", Shelves::title(kind)},
            {"badge", badges.value(kind)},
            {"badgeColor", color(Shelves::badgeColor(kind))},
            {"cards", cards},
            {"back", tint ? color(tint->back) : SV::fback()},
            {"front", tint ? color(tint->front) : QColor::fromRgbF(1, 1, 1, 0.45f)},
            {"countText", scanning() ? QStringLiteral("…") : grouped(count)},
            {"caption", ready ? Fmt::bytes(bytes) : QString()},
            {"shelf", Shelves::rawValue(kind)},
        };
    }
    // Apps are not a shelf, so their tile is added after the loop. Its empty `shelf` is the value
    // `openFolder` reads as the apps section; filling it in would break that link.
    out << QVariantMap{
        {"title", QStringLiteral("Apps")},
        {"badge", QStringLiteral("APP")},
        {"badgeColor", QColor(22, 180, 126)},
        {"cards", QVariantList{QColor(127, 216, 182), SV::accent(), QColor(255, 95, 87)}},
        {"back", SV::fback()},
        {"front", QColor::fromRgbF(1, 1, 1, 0.45f)},
        {"countText", grouped(m_store ? m_store->apps().size() : 0)},
        {"caption", QString()},
        {"shelf", QString()},
    };
    return out;
}

QString HomeViewModel::sweepLink() const
{
    // The total is left out while the scan runs, as it is on the cards.
    if (scanning())
        return QStringLiteral("Sweep");
    return QStringLiteral("Sweep all · ") + Fmt::bytes(m_store ? m_store->sweepTotal() : 0);
}

QVariantList HomeViewModel::sweepCards() const
{
    const bool ready = m_store && m_store->phase() == AppStore::ready;
    const auto pileCount = [&](PileKind kind) -> qsizetype {
        if (!m_store)
            return 0;
        const auto it = m_store->piles().find(kind);
        return it == m_store->piles().end() ? 0 : it->second.size();
    };
    QVariantList out;
    for (PileKind kind : cardPiles) {
        // The size is read for each card, but the note below depends on the pile: a count of
        // copies, a count of files or a fixed text.
        const qint64 bytes = m_store ? m_store->bytes(kind) : 0;
        QString note;
        switch (kind) {
        case PileKind::duplicates:
            note = QString::number(m_store ? m_store->duplicateCopies() : 0) + QStringLiteral(" copies");
            break;
        case PileKind::installers:
            note = QString::number(pileCount(kind)) + QStringLiteral(" .dmg / .pkg");
            break;
        case PileKind::forgotten:
            note = QStringLiteral("untouched 90+ days");
            break;
        // Of the kinds in `cardPiles` only the screenshots arrive here. Another kind added to that
        // list needs its own case, or it would get this note.
        default:
            note = QString::number(pileCount(kind)) + QStringLiteral(" older than a month");
            break;
        }
        // While scanning, the value is "…" whatever the size; afterwards 0 bytes reads "All clear"
        // and anything else is shown as a size. The muted colour needs both 0 bytes and the ready
        // phase, so a card is still green during a scan that has found nothing yet.
        out << QVariantMap{
            {"pile", Piles::rawValue(kind)},
            {"title", Piles::title(kind)},
            {"tag", Piles::badge(kind)},
            {"tagColor", color(Piles::badgeColor(kind))},
            {"value", scanning() ? QStringLiteral("…") : bytes == 0 ? QStringLiteral("All clear") : Fmt::bytes(bytes)},
            {"valueColor", bytes == 0 && ready ? SV::sub() : SV::green()},
            {"note", scanning() ? QStringLiteral(" ") : note},
        };
    }
    return out;
}

void HomeViewModel::openFolder(const QString& rawShelfKind) const
{
    if (!m_store)
        return;
    // The empty name is dealt with before any parsing, as it stands for the apps and not for a
    // shelf. A name that matches no shelf leaves the section as it is.
    if (rawShelfKind.isEmpty()) {
        m_store->setSection(AppSection(AppSection::apps));
        return;
    }
    if (const auto kind = Shelves::fromRawValue(rawShelfKind))
        m_store->setSection(AppSection::forShelf(*kind));
}

void HomeViewModel::openPile(const QString& rawPileKind) const
{
    // The kind is parsed first and the store checked after it; an unknown name or a missing store
    // makes the click do nothing.
    if (const auto kind = Piles::fromRawValue(rawPileKind); kind && m_store)
        m_store->select(*kind);
}

void HomeViewModel::openSection(const QString& caseName) const
{
    if (const auto kind = AppSection::caseNamed(caseName); kind && m_store)
        m_store->setSection(AppSection(*kind));
}

void HomeViewModel::followLanded()
{
    // `mid` returns the whole list when it holds fewer than `landedShown` files, so no length
    // check is needed. The rows are replaced before `changed` is emitted, so whoever reacts to it
    // finds the new ones.
    m_landed.setFiles(m_store ? m_store->justLanded().mid(0, landedShown) : QList<FileItem>());
    emit changed();
}

} // namespace Sorvanta::Library
