#pragma once

#include "Sorvanta/Core/AppStore.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace Sorvanta {

// What ToastView shows of the store's toast and what its buttons do. QML: `ToastModel { store:
// AppStore }`.
class ToastViewModel : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ToastModel)
    Q_PROPERTY(Sorvanta::AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    // The undo and reveal buttons show only for a toast linked to an activity entry.
    Q_PROPERTY(bool hasEntry READ hasEntry NOTIFY changed)
    Q_PROPERTY(QString undoText READ undoText CONSTANT)
    Q_PROPERTY(QString revealText READ revealText NOTIFY changed)
    Q_PROPERTY(QString closeName READ closeName CONSTANT)

public:
    explicit ToastViewModel(QObject* parent = nullptr);

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);

    bool shown() const;
    QString message() const;
    bool hasEntry() const;
    // "Undo Ctrl+Z", the key in the platform's own words.
    static QString undoText();
    // "Show in Trash" for a trash entry, or when the toast's entry is not in the activity list;
    // "Show in Folder" for a move, copy or rename.
    QString revealText() const;
    static QString revealText(const QList<ActivityEntry>& activity, const std::optional<QUuid>& entryID);
    static QString closeName() { return QStringLiteral("Close"); }

    // Puts back the newest entry, then clears the toast, the put-back's own toast included.
    Q_INVOKABLE void undo();
    // Shows the entry's files in the file manager; the toast stays.
    Q_INVOKABLE void reveal();
    Q_INVOKABLE void close();

signals:
    void storeChanged();
    void changed();

private:
    QPointer<AppStore> m_store;
    QMetaObject::Connection m_toast;
    QMetaObject::Connection m_activity;
};

} // namespace Sorvanta
