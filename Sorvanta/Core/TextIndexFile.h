#pragma once

#include "Sorvanta/Core/TextIndex.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace Sorvanta::TextIndexFile {

// The cache as compact JSON: {"<path>":{"mtime":<number>,"text":"…","source":"…"},…}, a forward
// slash written as "\/", `source` left out when absent, mtime in the shortest form that reads back
// as the same double. Nothing when an mtime cannot be written as a JSON number.
std::optional<QByteArray> encode(const QHash<QString, IndexEntry>& cache);

// The cache from such a file. Any fault (not JSON, not an object, an entry without mtime or text,
// a value of the wrong type) gives nothing: the whole file is then ignored.
std::optional<QHash<QString, IndexEntry>> decode(const QByteArray& data);

} // namespace Sorvanta::TextIndexFile
