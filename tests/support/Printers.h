#pragma once

#include "Sorvanta/Core/ActivityLog.h"
#include "Sorvanta/Core/FileUrl.h"

#include <QString>

#include <ostream>

// Texts show as text; a long one by its length and its ends.
inline void PrintTo(const QString& text, std::ostream* out)
{
    if (text.size() <= 200)
        *out << '"' << text.toStdString() << '"';
    else
        *out << '"' << text.left(60).toStdString() << "…(" << text.size() << " characters)…"
             << text.right(60).toStdString() << '"';
}

namespace Sorvanta {

// Test failures show locations as paths rather than bytes.
inline void PrintTo(const FileUrl& url, std::ostream* out) { *out << '"' << url.path().toStdString() << '"'; }

inline void PrintTo(const ActivityEntry::Move& move, std::ostream* out)
{
    *out << '{';
    PrintTo(move.original, out);
    *out << " -> ";
    PrintTo(move.inTrash, out);
    *out << ", " << move.size << '}';
}

} // namespace Sorvanta
