#pragma once

#include "Sorvanta/Core/Models.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QUrl>
#include <QVariantList>

#include <map>

namespace Sorvanta {

// Read-only looks at the store's maps and sets for QML. Each is a value that shares the store's
// data (no copy); QML receives a new one whenever the field changes, so a binding that asks
// `AppStore.texts.has(url)` follows the field.

// A map from file to text: `texts` or `sources`.
struct FileTextMap {
    Q_GADGET
    Q_PROPERTY(int count READ count)

public:
    QHash<FileUrl, QString> map;

    int count() const { return int(map.size()); }
    Q_INVOKABLE bool has(const QUrl& url) const { return map.contains(FileUrl::fromQUrl(url)); }
    // The file's text; empty when it has none.
    Q_INVOKABLE QString get(const QUrl& url) const { return map.value(FileUrl::fromQUrl(url)); }
};

// A set of files: `checked`.
struct FileUrlSet {
    Q_GADGET
    Q_PROPERTY(int count READ count)

public:
    QSet<FileUrl> set;

    int count() const { return int(set.size()); }
    Q_INVOKABLE bool has(const QUrl& url) const { return set.contains(FileUrl::fromQUrl(url)); }
};

// The piles by their raw values: `piles`. A missing pile counts as empty.
struct PileMap {
    Q_GADGET

public:
    std::map<PileKind, QList<SweepItem>> piles;

    Q_INVOKABLE int count(const QString& rawPileKind) const;
    // The pile's SweepItem records in pile order.
    Q_INVOKABLE QVariantList items(const QString& rawPileKind) const;

private:
    const QList<SweepItem>* find(const QString& rawPileKind) const;
};

} // namespace Sorvanta
