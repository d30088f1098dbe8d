#pragma once

#include "Sorvanta/Core/FileRoles.h"
#include "Sorvanta/Core/Query.h"
#include "Sorvanta/Core/StoreListModel.h"
#include "Sorvanta/Core/StoreTypes.h"

#include <QList>
#include <QStringList>
#include <QTimer>
#include <QVariantList>

namespace Sorvanta {

class AppStore;

// The answers to the last question asked through `search`, and what the parser understood of
// it (the filter chips and the remaining words). While a question stands, a change of the
// store's files, texts or sources asks it again (once per turn of the event loop, however many
// of those change together), parsed afresh against the present moment.
//
// The rows follow the answers row by row: a file that comes back again keeps its row, so a
// list view keeps its delegates and its place while the question is typed or the store changes.
//
// Roles: the file roles of FileRoles.h, `snippet` (the text around the first match, empty
// when the file matched by name), `hasSnippet`, `source` (the download source, empty when not
// known), `detailText` (source, " · ", size; only the size without a source), `secondLine`
// (the snippet between typographic double quotes, else the folder).
// `filters`: one map per recognised filter, in parse order, with `id`, `title`, `label`,
// `phrase` and `color` ("#rrggbb").
class AskResultListModel : public RecordListModel<AskResult> {
    Q_OBJECT
    Q_PROPERTY(QString text READ text NOTIFY queryChanged)
    Q_PROPERTY(QVariantList filters READ filters NOTIFY queryChanged)
    Q_PROPERTY(QStringList words READ words NOTIFY queryChanged)
    // True when the results were cut at the limit ("300+ found").
    Q_PROPERTY(bool limitReached READ limitReached NOTIFY countChanged)

public:
    enum Role { snippet = FileRoles::firstOwnRole, hasSnippet, source, detailText, secondLine };

    explicit AskResultListModel(const AppStore& store, QObject* parent = nullptr);

    // Parses `text` against the present moment and asks the store for at most `limit` results.
    Q_INVOKABLE void search(const QString& text, int limit);
    // The same on the next turn of the event loop, together with whatever else changes in this
    // one (a store change, another request): one search for all of them.
    void request(const QString& text, int limit);

    QString text() const { return m_text; }
    QVariantList filters() const;
    QStringList words() const { return m_query.words; }
    bool limitReached() const { return m_limit > 0 && m_records.size() >= m_limit; }
    const QList<AskResult>& results() const { return records(); }
    const ParsedQuery& query() const { return m_query; }

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The row of a result's file; -1 when it is not among the results.
    int rowOf(const FileUrl& url) const;

    // The second line of a result row: “snippet” when the file matched inside its text, else
    // the folder that holds it (home written "~").
    static QString secondLineOf(const AskResult& result);

signals:
    void queryChanged();
    // After every search, whether or not the rows changed.
    void searched();

private:
    void run();

    const AppStore& m_store;
    QString m_text;
    int m_limit = 0;
    bool m_asked = false;
    bool m_sourcesMoved = false;
    ParsedQuery m_query;
    QTimer m_rerun;
};

} // namespace Sorvanta
