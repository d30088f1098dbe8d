#pragma once

#include "Sorvanta/Core/Query.h"

#include <QList>
#include <QString>

namespace Sorvanta {

class AppStore;

// The help shown when a question finds nothing: for each filter, how much the question would
// find without it, so the user sees which filter hides everything.
namespace NoResultsHelp {

// Each alternative is counted up to this many results.
constexpr qsizetype countLimit = 500;

struct Alternative {
    QueryFilter filter;
    qsizetype count = 0;
};

// The filters, in question order, whose removal (with every twin of the same title and label)
// finds something with the same words, each with that count.
QList<Alternative> alternatives(const AppStore& store, const ParsedQuery& query);

QString title(bool hasAlternatives);
QString hint(bool hasAlternatives);
// "Remove “PDF”" for a kind filter, "Remove “From Gmail”" for the others.
QString buttonName(const QueryFilter& filter);
// "Show 12", or "Show 500+" at the counting limit; never grouped.
QString countText(qsizetype count);

} // namespace NoResultsHelp

} // namespace Sorvanta
