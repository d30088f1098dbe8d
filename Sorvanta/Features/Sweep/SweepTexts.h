#pragma once

#include "Sorvanta/Core/Models.h"

#include <QString>

#include <functional>
#include <optional>

// The sweep screen's rules that need no store: the pile proposed after one was cleared, and
// every text the screen builds from numbers.
namespace Sorvanta::Sweep {

// The pile the cleared panel proposes next: among the piles other than `cleared`, the one with
// the most bytes, the earlier one in pile order on equal bytes; none when no other pile holds
// more than 0 bytes.
std::optional<PileKind> nextPile(PileKind cleared, const std::function<qint64(PileKind)>& bytesOf);

// A scan fraction as a whole percentage, truncated (0.999 is 99, never 100 before the end).
int percent(double fraction);
// "Walking Downloads · 1,234 files": the files seen grouped by the locale, always "files".
QString progressLine(const ScanProgress& progress);

// The pile list's header line: explanation, the plain item count and the pile's bytes.
QString detailLine(PileKind pile, qsizetype count, qint64 bytes);
QString trashSelectedLabel(qsizetype ticked);
QString trashAllLabel(qsizetype count);
QString emptyText(PileKind pile);

// The cleared panel: its title, the message after the freed bytes and the review button.
QString clearedTitle(PileKind pile);
QString clearedMessageTail(std::optional<PileKind> next, qint64 nextBytes);
QString reviewLabel(PileKind next);

} // namespace Sorvanta::Sweep
