#pragma once

#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Design/StoreFollower.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace Sorvanta::Duplicates {

// The duplicates screen's texts and choices over the store: which body shows, the header and
// banner figures, the card texts, and the store calls behind its buttons. The groups come from
// the store's duplicates model; nothing is kept here between changes.
class DuplicatesViewModel : public QObject, public StoreFollower<DuplicatesViewModel> {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* store READ storeObject WRITE setStoreObject NOTIFY storeChanged)
    // "progress" (the first scan, no groups yet), "empty" or "grid".
    Q_PROPERTY(QString body READ body NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString bannerAmount READ bannerAmount NOTIFY changed)
    Q_PROPERTY(QString trashAllLabel READ trashAllLabel NOTIFY changed)

public:
    explicit DuplicatesViewModel(QObject* parent = nullptr);


    QString body() const;
    QString subtitle() const;
    QString bannerAmount() const;
    QString trashAllLabel() const;

    Q_INVOKABLE static QString cardTitle(const QString& keptName, int fileCount);
    Q_INVOKABLE static QString freesLabel(const QString& freesText);
    Q_INVOKABLE static QString foldersLine(const QString& keptFolder, const QString& trashFolders);
    Q_INVOKABLE static QString trashGroupLabel(int otherCount);

    // Every group's extra copies, or one group's, through the store's confirmation.
    Q_INVOKABLE void trashAll();
    Q_INVOKABLE void trashGroup(const QString& groupId);
    Q_INVOKABLE void keep(const QString& groupId, const QUrl& url);
    Q_INVOKABLE void checkAgain();

signals:
    void storeChanged();
    void changed();

private:
    friend class StoreFollower<DuplicatesViewModel>;
    void follow(AppStore& store);
    void storeSwitched();
};

} // namespace Sorvanta::Duplicates
