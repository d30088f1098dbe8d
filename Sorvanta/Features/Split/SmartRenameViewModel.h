#pragma once

#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Design/StoreFollower.h"
#include "Sorvanta/Features/Split/SmartRenamePlan.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace Sorvanta::Split {

// The smart rename sheet's state for one presentation: the offered files (the store's
// `renameFiles` when the store is handed in), the three options, the ticked files, and the plan
// as rows. The plan is made again on every change of an option, a tick or the store's texts.
class SmartRenameViewModel : public QAbstractListModel, public StoreFollower<SmartRenameViewModel> {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* store READ storeObject WRITE setStoreObject NOTIFY storeChanged)
    Q_PROPERTY(bool useText READ useText WRITE setUseText NOTIFY optionsChanged)
    Q_PROPERTY(bool useDate READ useDate WRITE setUseDate NOTIFY optionsChanged)
    Q_PROPERTY(bool dashed READ dashed WRITE setDashed NOTIFY optionsChanged)
    Q_PROPERTY(QString title READ title NOTIFY filesChanged)
    Q_PROPERTY(QString renameLabel READ renameLabel NOTIFY planChanged)
    Q_PROPERTY(bool canRename READ canRename NOTIFY planChanged)

public:
    enum Role { UrlRole = Qt::UserRole + 1, CurrentNameRole, NewNameRole, NoteRole, PickedRole };

    explicit SmartRenameViewModel(QObject* parent = nullptr);


    bool useText() const { return m_options.useText; }
    bool useDate() const { return m_options.useDate; }
    bool dashed() const { return m_options.dashed; }
    void setUseText(bool on);
    void setUseDate(bool on);
    void setDashed(bool on);

    QString title() const;
    QString renameLabel() const;
    bool canRename() const { return readyCount() > 0; }
    int readyCount() const;
    const QList<RenameRow>& plan() const { return m_rows; }
    const QSet<FileUrl>& picked() const { return m_picked; }

    // Ticks or unticks one offered file.
    Q_INVOKABLE void toggle(const QUrl& url);
    // Hands the ready rows, in plan order, to the store in one call.
    Q_INVOKABLE void rename();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void storeChanged();
    void optionsChanged();
    void filesChanged();
    void planChanged();

private:
    friend class StoreFollower<SmartRenameViewModel>;
    void follow(AppStore& store);
    void storeSwitched();
    // A fresh presentation: the store's offered files, the files with text ticked.
    void present();
    void replan();
    bool isReady(const RenameRow& row) const;

    QList<FileItem> m_files;
    RenameOptions m_options;
    QSet<FileUrl> m_picked;
    QList<RenameRow> m_rows;
};

} // namespace Sorvanta::Split
