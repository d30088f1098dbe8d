/*
 * Carries a question from the store through a search to the state, counts, chips and side panel
 * that the screen shows. A new question, typed or from a button, is written to the store; the
 * store's signal comes back here and requests a search, and the results model's searched signal
 * then recomputes the alternatives, the state and the current row. The buttons thus change the
 * question and leave the results to follow. Without a store there is no results model either, and
 * the getters fall back to empty text, zero or the start state.
 */
#include "Sorvanta/Features/Ask/AskViewModel.h"

#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Features/Ask/PhraseRemoval.h"

#include <QLocale>

#include <algorithm>

namespace Sorvanta {

AskViewModel::AskViewModel(QObject* parent) : QObject(parent), m_panel(new LiftTextPanelModel(this)) {}

AskViewModel::AskViewModel(AppStore& store, QObject* parent) : AskViewModel(parent)
{
    setStore(&store);
}

void AskViewModel::setStore(AppStore* store)
{
    if (m_store == store)
        return;
    // The old store's signals are cut before its results model is deleted, since the handlers
    // below use m_results.
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    delete m_results;
    m_results = nullptr;
    m_store = store;
    if (store) {
        m_results = new AskResultListModel(*store, this);
        // The model asks again by itself when files, texts or sources change; the question is
        // handed over on the same turn, so a change of both makes one search.
        connect(store, &AppStore::searchTextChanged, this, [this] {
            emit searchTextChanged();
            ask();
        });
        connect(m_results, &AskResultListModel::queryChanged, this, &AskViewModel::queryChanged);
        connect(m_results, &AskResultListModel::searched, this, [this] {
            // Alternatives are counted with the search they belong to, never per redraw.
            m_alternatives = m_results->rowCount() == 0 && !isBlank(m_results->text())
                ? NoResultsHelp::alternatives(*m_store, m_results->query())
                : QList<NoResultsHelp::Alternative>();
            // Runs after the alternatives are set: its resultsChanged makes bindings reread them,
            // along with the title and hint that depend on them.
            update();
        });
        connect(store, &AppStore::phaseChanged, this, &AskViewModel::update);
        connect(store, &AppStore::indexingChanged, this, &AskViewModel::indexingChanged);
        // The texts note counts the texts but is notified through indexingChanged, and the panel
        // may be showing a file whose text has just arrived.
        connect(store, &AppStore::textsChanged, this, [this] {
            emit indexingChanged();
            updateCurrent();
        });
        connect(store, &AppStore::sourcesChanged, this, &AskViewModel::updateCurrent);
        // The first search comes after the connections, so that signals it raises find their
        // handlers.
        m_results->search(store->searchText(), limit);
    }
    emit storeChanged();
    emit searchTextChanged();
    emit queryChanged();
    emit indexingChanged();
    update();
}

QString AskViewModel::searchText() const
{
    return m_store ? m_store->searchText() : QString();
}

void AskViewModel::setSearchText(const QString& text)
{
    if (m_store)
        m_store->setSearchText(text);
}

void AskViewModel::ask()
{
    if (m_results)
        m_results->request(m_store->searchText(), limit);
}

bool AskViewModel::isBlank(const QString& text)
{
    // A tab is a control character in Unicode, not a space separator, so it is named here. A
    // no-break space counts as blank, a line break does not, and an empty text is blank.
    for (QChar c : text)
        if (c != u'\t' && c.category() != QChar::Separator_Space)
            return false;
    return true;
}

void AskViewModel::update()
{
    // The order of the tests matters: a blank question wins over any rows, rows found during a
    // scan show at once, and an empty answer becomes "no results" only when the store is not
    // scanning.
    State state = Start;
    if (!m_results || isBlank(m_results->text()))
        state = Start;
    else if (m_results->rowCount() > 0)
        state = Found;
    else if (m_store->phase() == AppStore::scanning)
        state = StillReading;
    else
        state = NoResults;
    // The current row is settled before resultsChanged, which is its notifier.
    updateCurrent();
    emit resultsChanged();
    if (state != m_state) {
        m_state = state;
        emit stateChanged();
    }
}

void AskViewModel::updateCurrent()
{
    if (!m_results || m_results->rowCount() == 0) {
        m_currentRow = -1;
        m_panel->show(std::nullopt, std::nullopt, std::nullopt);
        return;
    }
    // The click is remembered by file, so it survives a new order: a file clicked in row 4 that
    // now stands in row 1 makes row 1 current. If it is not among the results, row 0 is current,
    // but m_selected stays, so the file is picked again when it returns.
    const int selectedRow = m_selected ? m_results->rowOf(*m_selected) : -1;
    m_currentRow = selectedRow >= 0 ? selectedRow : 0;
    const FileItem& file = m_results->results()[m_currentRow].file;
    const auto text = m_store->texts().constFind(file.url());
    const auto source = m_store->sources().constFind(file.url());
    m_panel->show(file, text == m_store->texts().constEnd() ? std::nullopt : std::optional<QString>(*text),
                  source == m_store->sources().constEnd() ? std::nullopt : std::optional<QString>(*source));
}

QVariantList AskViewModel::chips() const
{
    QVariantList out = m_results ? m_results->filters() : QVariantList();
    for (QVariant& chip : out) {
        // toMap returns a copy, so the edited map has to be assigned back. The phrase is not
        // needed outside, as removeChip finds it again by index.
        QVariantMap map = chip.toMap();
        map.remove(QStringLiteral("phrase"));
        map.insert(QStringLiteral("tooltip"), QStringLiteral("Remove ") + map.value(QStringLiteral("label")).toString());
        chip = map;
    }
    return out;
}

QString AskViewModel::wordsNote() const
{
    if (!m_results || m_results->words().isEmpty())
        return {};
    return QStringLiteral("+ “%1” in name or text").arg(m_results->words().join(QLatin1Char(' ')));
}

QStringList AskViewModel::examples()
{
    return {QStringLiteral("screenshots with wifi"), QStringLiteral("pdfs from gmail last month"),
            QStringLiteral("invoice"), QStringLiteral("big videos"), QStringLiteral("images this week")};
}

QString AskViewModel::countTextFor(qsizetype count)
{
    // A full list may have been cut off at the limit, hence the plus: 299 rows give "299 found",
    // 300 give "300+ found".
    return count == limit ? QStringLiteral("300+ found") : QStringLiteral("%1 found").arg(count);
}

QString AskViewModel::countText() const
{
    return countTextFor(m_results ? m_results->rowCount() : 0);
}

bool AskViewModel::indexing() const
{
    return m_store && m_store->indexing().has_value();
}

QString AskViewModel::indexingLineFor(const IndexingProgress& progress)
{
    return QStringLiteral("Reading text in images and PDFs · %1 of %2").arg(progress.done).arg(progress.total);
}

// 30 of 120 gives 0.25; the clamp keeps the bar at full when the done count runs past the total.
double AskViewModel::indexingFractionFor(const IndexingProgress& progress)
{
    // A run that reports a total of 0 shows an empty bar rather than dividing by zero.
    return std::clamp(double(progress.done) / double(std::max<qint64>(progress.total, 1)), 0.0, 1.0);
}

QString AskViewModel::textsNoteFor(const std::optional<IndexingProgress>& indexing, qsizetype texts)
{
    if (indexing || texts == 0)
        return {};
    return QStringLiteral("Text found in %1 images and PDFs.").arg(QLocale().toString(qint64(texts)));
}

QString AskViewModel::indexingLine() const
{
    // indexing() covers both a missing store and one without a run, so the progress is
    // dereferenced only when it exists.
    return indexing() ? indexingLineFor(*m_store->indexing()) : QString();
}

double AskViewModel::indexingFraction() const
{
    return indexing() ? indexingFractionFor(*m_store->indexing()) : 0.0;
}

QString AskViewModel::textsNote() const
{
    return m_store ? textsNoteFor(m_store->indexing(), m_store->texts().size()) : QString();
}

QVariantList AskViewModel::alternatives() const
{
    QVariantList out;
    for (const NoResultsHelp::Alternative& alternative : m_alternatives)
        out.append(QVariantMap{
            {QStringLiteral("id"), alternative.filter.id()},
            {QStringLiteral("name"), NoResultsHelp::buttonName(alternative.filter)},
            {QStringLiteral("countText"), NoResultsHelp::countText(alternative.count)},
        });
    return out;
}

void AskViewModel::writeQuestion(const QString& text)
{
    if (!m_store)
        return;
    // Written even when unchanged: the store then tells nobody, and nothing else is needed.
    m_store->setSearchText(text);
}

void AskViewModel::clear()
{
    writeQuestion(QString());
}

void AskViewModel::chooseExample(int index)
{
    const QStringList list = examples();
    if (index >= 0 && index < list.size())
        writeQuestion(list[index]);
}

void AskViewModel::removeChip(int index)
{
    if (!m_results || index < 0 || index >= m_results->query().filters.size())
        return;
    // The phrase comes from the query of the results model and is cut from the store's present
    // text; the store's signal then leads to the new search.
    writeQuestion(AskView::removePhrase(m_results->query().filters[index].phrase, m_store->searchText()));
}

void AskViewModel::removeAlternative(int index)
{
    if (!m_store || index < 0 || index >= m_alternatives.size())
        return;
    writeQuestion(AskView::removePhrase(m_alternatives[index].filter.phrase, m_store->searchText()));
}

void AskViewModel::select(int row)
{
    if (!m_results || row < 0 || row >= m_results->rowCount())
        return;
    m_selected = m_results->results()[row].file.url();
    updateCurrent();
    // updateCurrent sends no signal of its own for the row, so it is announced here.
    emit resultsChanged();
}

} // namespace Sorvanta
