#pragma once

// File URLs as other programs hand them over (a drop, a log, a recently-used list), each with the
// file it names on this machine, if any. "{root}" stands for an absolute folder path of plain
// characters, so that a test can aim the URLs at real files in its home.
#include <QString>

namespace Sorvanta::Testing {

struct OutsideFileUrl {
    const char* what;
    const char* url;
    const char* local; // below {root}; null when the URL must be refused
};

inline constexpr OutsideFileUrl outsideFileUrls[] = {
    {"no host", "file://{root}/Documents/notes.txt", "Documents/notes.txt"},
    {"localhost", "file://localhost{root}/Documents/notes.txt", "Documents/notes.txt"},
    {"localhost in capitals", "file://LocalHost{root}/Documents/notes.txt", "Documents/notes.txt"},
    {"no authority at all", "file:{root}/Documents/notes.txt", "Documents/notes.txt"},
    {"an escaped space", "file://{root}/Documents/a%20b.txt", "Documents/a b.txt"},
    {"dot segments", "file://{root}/Downloads/../Documents/notes.txt", "Documents/notes.txt"},
    {"another host", "file://evilhost{root}/Documents/notes.txt", nullptr},
    {"the first folder where the host goes", "file:/{root}/Documents/notes.txt", nullptr},
    {"a user", "file://me@localhost{root}/Documents/notes.txt", nullptr},
    {"a port", "file://localhost:8080{root}/Documents/notes.txt", nullptr},
    {"a query", "file://{root}/Documents/notes.txt?version=2", nullptr},
    {"an empty query", "file://{root}/Documents/notes.txt?", nullptr},
    {"a fragment", "file://{root}/Documents/notes.txt#page=2", nullptr},
    {"an empty fragment", "file://{root}/Documents/notes.txt#", nullptr},
    {"an escaped slash", "file://{root}/Documents%2Fnotes.txt", nullptr},
    {"an escaped slash in lower case", "file://{root}/Documents%2fnotes.txt", nullptr},
    {"an escaped NUL", "file://{root}/Documents/notes.txt%00.pdf", nullptr},
    {"a relative path", "file:Documents/notes.txt", nullptr},
};

inline QString outsideUrlText(const OutsideFileUrl& c, const QString& root)
{
    return QString::fromUtf8(c.url).replace(QStringLiteral("{root}"), root);
}

} // namespace Sorvanta::Testing
