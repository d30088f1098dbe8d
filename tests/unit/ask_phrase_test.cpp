// Cutting a filter's words out of a question, as the chips and the no-results buttons do.
#include "Sorvanta/Features/Ask/PhraseRemoval.h"

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

#include <ostream>

using Sorvanta::AskView::removePhrase;

// GoogleTest finds this by argument-dependent lookup, so it stands in the global namespace, where
// QString is declared. Being inline, the same definition can appear in several test sources.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

struct Case {
    const char* why;
    QString text;
    QString phrase;
    QString expected;
};

// A failing row is then named by its reason.
void PrintTo(const Case& c, std::ostream* out) { *out << c.why; }

class RemovePhrase : public ::testing::TestWithParam<Case> {};

TEST_P(RemovePhrase, CutsTheFirstOccurrenceAndTidiesSpaces)
{
    const Case& c = GetParam();
    // The phrase comes first here, although the table lists the text first.
    EXPECT_EQ(removePhrase(c.phrase, c.text), c.expected) << c.why;
}

// The same letter as one code unit and as two. The strings compare unequal, yet the table expects
// either form to match the other.
const QString eAcute = QStringLiteral("\u00E9");          // é as one code point
const QString eCombining = QStringLiteral("e\u0301");     // e followed by a combining acute

INSTANTIATE_TEST_SUITE_P(Table, RemovePhrase, ::testing::Values(
    Case{"kind, keeping the case of the rest", "PDFs from Gmail last month", "pdfs", "from Gmail last month"},
    Case{"source in the middle", "pdfs from gmail last month", "from gmail", "pdfs last month"},
    Case{"commas split tokens, so the phrase is not there", "from,gmail", "from gmail", "from,gmail"},
    Case{"first occurrence lies inside a longer word", "spdfs pdfs", "pdfs", "s pdfs"},
    Case{"the only chip leaves nothing", "pdfs", "pdfs", ""},
    Case{"at the start", "today report", "today", "report"},
    Case{"at the end", "report today", "today", "report"},
    Case{"in the middle", "report today notes", "today", "report notes"},
    Case{"a repeated word loses only its first occurrence", "today report today", "today", "report today"},
    Case{"twins: one of two", "from slack pdfs from slack", "from slack", "pdfs from slack"},
    Case{"upper-case text, lower-case phrase", "Invoice TODAY Report", "today", "Invoice Report"},
    Case{"letters beyond ASCII lower-case too", "ÜBER Pdfs", "über", "Pdfs"},
    Case{"found: runs of spaces collapse, ends trimmed", "  pdfs   from gmail  ", "pdfs", "from gmail"},
    Case{"not found: doubled spaces stay", "pdfs  from  mail ", "from gmail", "pdfs  from  mail "},
    Case{"tabs stay inside the pieces", "pdfs\tx today", "today", "pdfs\tx"},
    Case{"decomposed text, composed phrase", "caf" + eCombining + " pdfs", "caf" + eAcute, "pdfs"},
    Case{"composed text, decomposed phrase", "Caf" + eAcute + " pdfs", "caf" + eCombining, "pdfs"},
    Case{"a phrase never takes part of a character", "caf" + eCombining + " e x", "e", "caf" + eCombining + " x"},
    Case{"a character that lower-cases longer keeps positions right", "\u0130stanbul today x", "today",
         "\u0130stanbul x"},
    Case{"an empty phrase changes nothing", "a  b", "", "a  b"}));

} // namespace
