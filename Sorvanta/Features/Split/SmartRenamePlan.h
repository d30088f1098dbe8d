#pragma once

#include "Sorvanta/Core/FileUrl.h"
#include "Sorvanta/Core/Models.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace Sorvanta::Split {

// Proposed file names built from what is written inside each file and from its date. Pure
// logic over its inputs: nothing here touches the disk or the store.

// The remarks a planned row can carry.
inline constexpr QStringView kNoTextNote = u"no text found \u2014 name kept";
inline constexpr QStringView kSameNameNote = u"same name";

// The longest file name the file systems take, in UTF-8 bytes.
inline constexpr int kMaxNameBytes = 255;
// Room kept free in every planned name for the number the folder's own clash resolution may add
// when the rename is applied (" (999)"), so that the name still fits then.
inline constexpr int kFolderClashRoom = 6;

struct RenameOptions {
    bool useText = true;
    bool useDate = true;
    bool dashed = false;
};

// One planned rename. `newName` is the file's current name for a row that keeps it.
struct RenameRow {
    FileItem file;
    QString newName;
    std::optional<QString> note;
    friend bool operator==(const RenameRow&, const RenameRow&) = default;
};

// The first usable line of a file's extracted text, cleaned for a file name: it starts with a
// letter or a number, holds at most 50 characters, and carries no line break, control or format
// character and no "/" or ":". None when no line holds four letters.
std::optional<QString> firstLine(const std::optional<QString>& text);

// One row per file, in the order given. Names the plan hands out twice get " (2)", " (3)", …
// before the extension; names are compared lower-cased and up to canonical equivalence.
QList<RenameRow> makePlan(const QList<FileItem>& files, const RenameOptions& options,
                          const QHash<FileUrl, QString>& texts);

// True when a row would change its file's name (names equal up to canonical equivalence keep it).
bool changesName(const RenameRow& row);

} // namespace Sorvanta::Split
