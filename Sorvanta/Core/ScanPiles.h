#pragma once

// The pile phase of a scan: four proposals built from the walked catalogue. Internal to the
// scanner; the rest of the system sees only ScanResult.

#include "Sorvanta/Core/Models.h"
#include "Sorvanta/Platform/DesktopEntries.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <map>

namespace Sorvanta::Platform {
class FileMetadataReader;
}

namespace Sorvanta::ScanPiles {

// Lower-cased (full case mapping), then only the letters of any script, in order.
QString letters(const QString& text);

// Installed applications by the letters of their name; names with fewer than three letters are
// never matched, and a later entry replaces an earlier one with the same letters.
std::map<QString, QString> appsByKey(const QList<Platform::DesktopEntry>& entries);

// The application whose key is the longest prefix of the installer's key, if any.
std::optional<QString> matchingApp(const QString& installerKey, const std::map<QString, QString>& apps);

struct Inputs {
    QDateTime now;
    QList<FileItem> files;                   // the catalogue, in walk order
    QHash<QString, QList<FileItem>> topLevel; // by root name: the files directly in that root
    std::map<QString, QString> apps;         // appsByKey()
    QList<FileItem> screenshotFolderFiles;    // when the screenshot folder is none of the roots
    const Platform::FileMetadataReader* metadata = nullptr;
};

// Each takes the files not yet in `claimed` and adds those it proposes.
QList<SweepItem> installers(const Inputs& in, QSet<FileUrl>& claimed);
QList<SweepItem> screenshots(const Inputs& in, QSet<FileUrl>& claimed);
QList<SweepItem> forgotten(const Inputs& in, QSet<FileUrl>& claimed);
QList<SweepItem> large(const Inputs& in, QSet<FileUrl>& claimed);

} // namespace Sorvanta::ScanPiles
