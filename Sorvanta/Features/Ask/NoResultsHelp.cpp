/*
 * Turns the store's counts for a question with one filter left out into the list of alternatives,
 * and words the title, hint and buttons that go with it.
 */
#include "Sorvanta/Features/Ask/NoResultsHelp.h"

#include "Sorvanta/Core/AppStore.h"

namespace Sorvanta::NoResultsHelp {

QList<Alternative> alternatives(const AppStore& store, const ParsedQuery& query)
{
    // The counts line up with query.filters by index; with counts 0, 12, 0 only the second filter
    // is kept, with 12.
    const QList<qsizetype> counts = store.countsWithout(query, countLimit);
    QList<Alternative> out;
    for (qsizetype f = 0; f < query.filters.size(); ++f)
        if (counts[f] > 0)
            out.append({query.filters[f], counts[f]});
    return out;
}

QString title(bool hasAlternatives)
{
    return hasAlternatives ? QStringLiteral("No match — but we’re close") : QStringLiteral("No match");
}

QString hint(bool hasAlternatives)
{
    return hasAlternatives ? QStringLiteral("One of these filters is hiding everything.")
                           : QStringLiteral("Try fewer words, or part of the name.");
}

QString buttonName(const QueryFilter& filter)
{
    const QString name = filter.title == QLatin1String("Kind") ? filter.label
                                                              : filter.title + QLatin1Char(' ') + filter.label;
    return QStringLiteral("Remove “%1”").arg(name);
}

QString countText(qsizetype count)
{
    // Counting stops at countLimit, so 500 means at least 500, while 499 is exact.
    return count >= countLimit ? QStringLiteral("Show 500+") : QStringLiteral("Show %1").arg(count);
}

} // namespace Sorvanta::NoResultsHelp
