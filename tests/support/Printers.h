#pragma once

#include "Sorvanta/Core/ActivityLog.h"
#include "Sorvanta/Core/FileUrl.h"

#include <ostream>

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
