#pragma once

#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Design/StoreFollower.h"
#include "Sorvanta/Core/StoreListModel.h"
#include "Sorvanta/Features/Screenshots/ScreenshotMonths.h"

#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace Sorvanta::Screenshots {

// One row of the page's list: a month's heading, or a row of its tiles.
struct ScreenshotRow {
    QString key; // the month, and for tiles the position of the row's first tile in it
    bool heading = false;
    QString headingText;
    QString countText;
    QVariantList tiles;

    const QString& id() const { return key; }
    friend bool operator==(const ScreenshotRow&, const ScreenshotRow&) = default;
};

// The screenshots page: its header, the old-screenshots banner, and its months as rows for one
// lazily built list: a heading row per month, then rows of up to `columns` tiles (the grid's
// column count, which the page works out from its width). Worked out again on every change of the
// store's screenshots or texts, of the filter or of the column count, and brought to the view row
// by row: rows that stay keep their place and delegates (a page being read while texts arrive
// keeps its scroll position, its open menus and tooltips), changed rows are told of their change.
//
// Row roles: `kind` ("heading" or "tiles"), `heading`, `countText`, and `tiles`, a list of maps
// {url, name, caption, tooltip, hasText}.
class ScreenshotsViewModel : public RecordListModel<ScreenshotRow>, public StoreFollower<ScreenshotsViewModel> {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* store READ storeObject WRITE setStoreObject NOTIFY storeChanged)
    Q_PROPERTY(bool onlyText READ onlyText WRITE setOnlyText NOTIFY onlyTextChanged)
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY columnsChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool canSmartRename READ canSmartRename NOTIFY changed)
    Q_PROPERTY(bool bannerShown READ bannerShown NOTIFY changed)
    Q_PROPERTY(QString bannerBytes READ bannerBytes NOTIFY changed)
    Q_PROPERTY(QString bannerTail READ bannerTail NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)

public:
    enum Role { KindRole = Qt::UserRole + 1, HeadingRole, CountTextRole, TilesRole };

    explicit ScreenshotsViewModel(QObject* parent = nullptr);


    bool onlyText() const { return m_onlyText; }
    void setOnlyText(bool on);
    int columns() const { return m_columns; }
    void setColumns(int columns);

    QString subtitle() const;
    bool canSmartRename() const;
    bool bannerShown() const;
    QString bannerBytes() const;
    QString bannerTail() const;
    bool empty() const { return m_shown.isEmpty(); }
    QString emptyText() const;
    const QList<Month>& months() const { return m_months; }

    Q_INVOKABLE void smartRename();
    Q_INVOKABLE void renameOne(const QUrl& url);
    Q_INVOKABLE void copyText(const QUrl& url) const;
    Q_INVOKABLE void review();

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void storeChanged();
    void onlyTextChanged();
    void columnsChanged();
    void changed();

private:
    friend class StoreFollower<ScreenshotsViewModel>;
    void follow(AppStore& store);
    void storeSwitched();
    void rebuild();
    QVariantMap tile(const FileItem& file) const;

    bool m_onlyText = false;
    int m_columns = 4;
    QList<FileItem> m_shown;
    QList<Month> m_months;
};

} // namespace Sorvanta::Screenshots
