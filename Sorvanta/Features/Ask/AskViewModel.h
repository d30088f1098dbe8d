#pragma once

#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Core/AskResultListModel.h"
#include "Sorvanta/Core/StoreTypes.h"
#include "Sorvanta/Features/Ask/LiftTextPanelModel.h"
#include "Sorvanta/Features/Ask/NoResultsHelp.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace Sorvanta {


// Everything the ask screen decides. The question is the store's search text; every change of
// it, and of the catalogue, the texts or the sources, asks the store again on the same turn of
// the event loop (one search for all changes of that turn, no delay). From the answers and the
// store's phase and indexing progress it derives which of the four states shows and what each
// one says. Its only state of its own is the file the user last clicked.
class AskViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Sorvanta::AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(bool showsClear READ showsClear NOTIFY searchTextChanged)
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(Sorvanta::AskResultListModel* results READ results NOTIFY storeChanged)
    // One map per filter, in question order: `id`, `title`, `label`, `color` ("#rrggbb"), `tooltip`.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY queryChanged)
    // "+ “words” in name or text", empty when no word is left.
    Q_PROPERTY(QString wordsNote READ wordsNote NOTIFY queryChanged)
    Q_PROPERTY(QStringList examples READ examples CONSTANT)
    // "300+ found" at the limit, else "{n} found".
    Q_PROPERTY(QString countText READ countText NOTIFY resultsChanged)
    Q_PROPERTY(int currentRow READ currentRow NOTIFY resultsChanged)
    Q_PROPERTY(Sorvanta::LiftTextPanelModel* panel READ panel CONSTANT)
    Q_PROPERTY(bool indexing READ indexing NOTIFY indexingChanged)
    Q_PROPERTY(QString indexingLine READ indexingLine NOTIFY indexingChanged)
    Q_PROPERTY(double indexingFraction READ indexingFraction NOTIFY indexingChanged)
    // "Text found in {n} images and PDFs." when texts exist and no indexing runs; else empty.
    Q_PROPERTY(QString textsNote READ textsNote NOTIFY indexingChanged)
    Q_PROPERTY(QString noResultsTitle READ noResultsTitle NOTIFY resultsChanged)
    Q_PROPERTY(QString noResultsHint READ noResultsHint NOTIFY resultsChanged)
    // One map per alternative of the no-results help: `id`, `name`, `countText`.
    Q_PROPERTY(QVariantList alternatives READ alternatives NOTIFY resultsChanged)

public:
    // Capitalised: QML reaches enumerators through the type name only when they are.
    enum State { Start, Found, StillReading, NoResults };
    Q_ENUM(State)

    // The store's search is asked for this many results.
    static constexpr int limit = 300;

    explicit AskViewModel(QObject* parent = nullptr);
    explicit AskViewModel(AppStore& store, QObject* parent = nullptr);

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    QString searchText() const;
    void setSearchText(const QString& text);
    bool showsClear() const { return !searchText().isEmpty(); }
    State state() const { return m_state; }
    AskResultListModel* results() const { return m_results; }
    QVariantList chips() const;
    QString wordsNote() const;
    static QStringList examples();
    QString countText() const;
    int currentRow() const { return m_currentRow; }
    LiftTextPanelModel* panel() const { return m_panel; }
    bool indexing() const;
    QString indexingLine() const;
    double indexingFraction() const;
    QString textsNote() const;
    QString noResultsTitle() const { return NoResultsHelp::title(!m_alternatives.isEmpty()); }
    QString noResultsHint() const { return NoResultsHelp::hint(!m_alternatives.isEmpty()); }
    QVariantList alternatives() const;
    const QList<NoResultsHelp::Alternative>& alternativeList() const { return m_alternatives; }

    // The clear button.
    Q_INVOKABLE void clear();
    // An example button: the example replaces the whole question.
    Q_INVOKABLE void chooseExample(int index);
    // A chip's remove button: the words of that filter leave the question.
    Q_INVOKABLE void removeChip(int index);
    // A no-results button: the same, for that alternative's filter.
    Q_INVOKABLE void removeAlternative(int index);
    // A click on a result row makes it the current result.
    Q_INVOKABLE void select(int row);

    // True when the question is empty after spaces and tabs at both ends (not line breaks).
    static bool isBlank(const QString& text);
    // The start help's note on reading text, while an indexing run reports progress and after.
    static QString indexingLineFor(const IndexingProgress& progress);
    static double indexingFractionFor(const IndexingProgress& progress);
    static QString textsNoteFor(const std::optional<IndexingProgress>& indexing, qsizetype texts);
    // The bold part of the results header for this many results.
    static QString countTextFor(qsizetype count);

signals:
    void storeChanged();
    void searchTextChanged();
    void stateChanged();
    void queryChanged();
    void resultsChanged();
    void indexingChanged();

private:
    void ask();
    void update();
    void updateCurrent();
    void writeQuestion(const QString& text);

    QPointer<AppStore> m_store;
    AskResultListModel* m_results = nullptr;
    LiftTextPanelModel* m_panel;
    State m_state = Start;
    int m_currentRow = -1;
    std::optional<FileUrl> m_selected;
    QList<NoResultsHelp::Alternative> m_alternatives;
};

} // namespace Sorvanta
