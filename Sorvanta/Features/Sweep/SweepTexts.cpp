/*
 * Pure functions that pick the next pile and build the screen's texts. They read only their
 * arguments, the Piles tables, the formatter and the default locale, so results depend on no store
 * and calls need no order.
 */
#include "Sorvanta/Features/Sweep/SweepTexts.h"

#include "Sorvanta/Design/Fmt.h"

#include <QLocale>

#include <cmath>

namespace Sorvanta::Sweep {

std::optional<PileKind> nextPile(PileKind cleared, const std::function<qint64(PileKind)>& bytesOf)
{
    std::optional<PileKind> best;
    // Starting at 0 with a strict comparison also rules out empty piles: sizes 0, 5, 5 pick the
    // first 5, and all zeros leave no pile.
    qint64 bestBytes = 0;
    for (PileKind pile : Piles::allCases()) {
        if (pile == cleared)
            continue;
        const qint64 bytes = bytesOf(pile);
        // Strictly more: on equal bytes the earlier pile stays.
        if (bytes > bestBytes) {
            best = pile;
            bestBytes = bytes;
        }
    }
    return best;
}

int percent(double fraction)
{
    // Written as a negation because every comparison with NaN is false, and converting NaN to int
    // would be undefined. Out-of-range input is clamped: -0.5 gives 0 and 1.2 gives 100.
    if (!(fraction > 0)) // also NaN
        return 0;
    return fraction >= 1 ? 100 : int(std::trunc(fraction * 100));
}

QString progressLine(const ScanProgress& progress)
{
    return progress.step + QStringLiteral(" · ") + QLocale().toString(qlonglong(progress.filesSeen))
        + QStringLiteral(" files");
}

QString detailLine(PileKind pile, qsizetype count, qint64 bytes)
{
    // The count is a plain integer: "1500 files", not "1,500 files".
    return Piles::explanation(pile) + QStringLiteral(" · ") + QString::number(count)
        + QStringLiteral(" files · ") + Fmt::bytes(bytes);
}

QString trashSelectedLabel(qsizetype ticked)
{
    return QStringLiteral("Trash selected (%1)").arg(QString::number(ticked));
}

QString trashAllLabel(qsizetype count)
{
    return QStringLiteral("Trash all ") + QString::number(count);
}

QString emptyText(PileKind pile)
{
    return QStringLiteral("No ") + Piles::trashNoun(pile)
        + QStringLiteral(" to clean right now. We’ll check again next time you open Sorvanta.");
}

QString clearedTitle(PileKind pile)
{
    return Piles::title(pile) + QStringLiteral(" are cleared");
}

QString clearedMessageTail(std::optional<PileKind> next, qint64 nextBytes)
{
    // Without a next pile nextBytes is ignored. Both forms start with a space, since they continue
    // a sentence that opens with the freed bytes.
    if (!next)
        return QStringLiteral(" is back. Everything is clean.");
    return QStringLiteral(" is back. Next up: ") + Piles::title(*next) + QStringLiteral(", ")
        + Fmt::bytes(nextBytes) + QStringLiteral(".");
}

QString reviewLabel(PileKind next)
{
    return QStringLiteral("Review ") + Piles::title(next);
}

} // namespace Sorvanta::Sweep
