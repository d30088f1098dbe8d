#pragma once

#include <QString>

// A copy that fills a temporary name is recorded in the app's data folder while it runs, so that
// what a crash or a kill left behind is found and removed at the next start.
namespace Sorvanta::Platform {

// Records the temporary for as long as the object lives (best effort: a record that cannot be
// written does not stop the copy). Made before the temporary exists, dropped once it is placed
// under its final name or removed.
class UnfinishedCopy {
public:
    explicit UnfinishedCopy(const QString& temporaryPath);
    ~UnfinishedCopy();
    UnfinishedCopy(const UnfinishedCopy&) = delete;
    UnfinishedCopy& operator=(const UnfinishedCopy&) = delete;

private:
    QString m_record;
};

// The name every such temporary starts with; nothing else is ever removed from a record.
inline constexpr char temporaryPrefix[] = ".sorvanta-partial-";

} // namespace Sorvanta::Platform
