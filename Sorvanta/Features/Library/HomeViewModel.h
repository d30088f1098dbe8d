#pragma once

#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Design/StoreFollower.h"
#include "Sorvanta/Features/Library/LibraryFileModel.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace Sorvanta::Library {

// The home page: the greeting by the clock's hour, the file count and free space, the shelf and
// apps folders, the four piles worth a sweep and the six newest arrivals, all followed from the
// store. Its controls only move the store to another section or pile.
class HomeViewModel : public QObject, public StoreFollower<HomeViewModel> {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* store READ storeObject WRITE setStoreObject NOTIFY storeChanged)
    Q_PROPERTY(QString greeting READ greeting NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool freedShown READ freedShown NOTIFY changed)
    Q_PROPERTY(QString freedText READ freedText NOTIFY changed)
    // One map per folder: `title`, `badge`, `badgeColor`, `cards`, `back`, `front`, `countText`,
    // `caption`, `shelf` (the raw shelf kind; empty for the apps folder).
    Q_PROPERTY(QVariantList folders READ folders NOTIFY changed)
    Q_PROPERTY(QString sweepLink READ sweepLink NOTIFY changed)
    // One map per card: `pile`, `title`, `tag`, `tagColor`, `value`, `valueColor`, `note`.
    Q_PROPERTY(QVariantList sweepCards READ sweepCards NOTIFY changed)
    Q_PROPERTY(QAbstractItemModel* landed READ landed CONSTANT)

public:
    static constexpr qsizetype landedShown = 6;

    explicit HomeViewModel(QObject* parent = nullptr);


    QString greeting() const;
    QString subtitle() const;
    bool freedShown() const;
    QString freedText() const;
    QVariantList folders() const;
    QString sweepLink() const;
    QVariantList sweepCards() const;
    LibraryFileModel* landed() { return &m_landed; }

    // The controls: a shelf folder by its raw kind (empty: the apps folder), a card by its pile.
    Q_INVOKABLE void openFolder(const QString& rawShelfKind) const;
    Q_INVOKABLE void openPile(const QString& rawPileKind) const;
    Q_INVOKABLE void openSection(const QString& caseName) const;

signals:
    void storeChanged();
    void changed();

private:
    friend class StoreFollower<HomeViewModel>;
    void follow(AppStore& store);
    void storeSwitched();
    bool scanning() const;
    void followLanded();

    LibraryFileModel m_landed;
};

} // namespace Sorvanta::Library
