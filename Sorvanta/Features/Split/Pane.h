#pragma once

#include "Sorvanta/Core/FileUrl.h"
#include "Sorvanta/Core/Models.h"
#include "Sorvanta/Platform/FileMetadata.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace Sorvanta::Split {

// One side of the mover: the folder it shows, that folder's entries one level deep (read from
// the filesystem, not from the catalogue), the selected rows, and whether a listing is being
// read. Lives on the GUI thread; only the listing itself runs elsewhere. Every field signals
// only when its value changes, so reloading an unchanged folder redraws nothing.
class Pane : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Panes belong to the mover screen")
    Q_PROPERTY(QUrl folder READ folderUrl NOTIFY folderChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(int count READ count NOTIFY itemsChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
    Q_PROPERTY(int currentRow READ currentRow NOTIFY currentRowChanged)
    Q_PROPERTY(bool canGoUp READ canGoUp NOTIFY folderChanged)

public:
    struct Item {
        FileUrl url;
        bool isFolder = false;
        qint64 size = 0;
        OptionalDate date; // added to its folder, else last modified
        friend bool operator==(const Item&, const Item&) = default;
    };

    enum Role { UrlRole = Qt::UserRole + 1, NameRole, ExtRole, IsFolderRole, SizeTextRole, SelectedRole };

    // `metadata` decides each entry's added date from its birth time; the machine's reader when none.
    explicit Pane(const FileUrl& folder, std::shared_ptr<const Platform::FileMetadataReader> metadata = {},
                  QObject* parent = nullptr);

    // The sorted entries of `folder`; empty when it cannot be listed. Touches no pane; any thread.
    static QList<Item> read(const FileUrl& folder, const Platform::FileMetadataReader& metadata);
    // Folders before everything else, then newest first (no date last); a stable sort, so
    // entries that compare equal keep the listing's order.
    static void order(QList<Item>& items);

    const FileUrl& folder() const { return m_folder; }
    QUrl folderUrl() const { return m_folder.toQUrl(); }
    // Shows another folder: its listing comes with the next reload.
    void setFolder(const FileUrl& folder);
    const QList<Item>& items() const { return m_items; }
    int count() const { return int(m_items.size()); }
    const QSet<FileUrl>& selection() const { return m_selection; }
    void setSelection(const QSet<FileUrl>& selection);
    bool hasSelection() const { return !m_selection.isEmpty(); }
    bool loading() const { return m_loading; }
    bool canGoUp() const;
    const Item* item(const FileUrl& url) const;

    // Starts (or restarts) the listing of the current folder; the newest reload's result alone
    // is applied, and only while the pane still shows the folder it was made for.
    Q_INVOKABLE void reload();

    // The selection as the list's pointer and keys change it. The current row is where keys
    // move from and where a Shift range is anchored.
    int currentRow() const { return rowOf(m_current); }
    // A click on a row; `modifiers` as Qt::KeyboardModifiers: Ctrl toggles the row, Shift
    // selects the range from the anchor (added to the selection with Ctrl too), else the row alone.
    Q_INVOKABLE void clickRow(int row, int modifiers);
    // The arrow keys: moves the current row by `delta` and selects it alone, or with Shift
    // extends the range from the anchor.
    Q_INVOKABLE void stepRow(int delta, int modifiers);
    Q_INVOKABLE void selectAll();
    Q_INVOKABLE bool isSelected(int row) const;
    Q_INVOKABLE QUrl urlAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void folderChanged();
    void itemsChanged();
    void selectionChanged();
    void loadingChanged();
    void currentRowChanged();

private:
    void apply(quint64 generation, const FileUrl& target, QList<Item> items);
    void setItems(QList<Item> items);
    void setLoading(bool loading);
    void setCurrent(int row);
    // Selects the rows from the anchor to `row`, added to the selection when `keep`.
    void selectRangeTo(int row, bool keep);
    int rowOf(const FileUrl& url) const;

    FileUrl m_folder;
    std::shared_ptr<const Platform::FileMetadataReader> m_metadata;
    QList<Item> m_items;
    QHash<FileUrl, int> m_rows; // row of each listed URL
    QSet<FileUrl> m_selection;
    bool m_loading = false;
    // Stands for the newest reload's task: a result made under an older value is dropped.
    quint64 m_generation = 0;
    // Kept by URL, so a reload that shifts rows keeps them on the same entries.
    FileUrl m_current;
    FileUrl m_anchor;
};

} // namespace Sorvanta::Split
