/*
 * Presents the store's pending trash request to QML and passes the user's answer back to the
 * store. The request is not copied: each getter looks it up in the store again, and one change
 * signal makes QML read them all anew. Only the tick box and the id of the request it belongs to
 * are held here.
 */
#include "Sorvanta/Design/ConfirmTrashViewModel.h"

#include "Sorvanta/Design/Fmt.h"

#include <QVariantMap>

namespace Sorvanta {

ConfirmTrashViewModel::ConfirmTrashViewModel(QObject* parent) : QObject(parent) {}

void ConfirmTrashViewModel::setStore(AppStore* store)
{
    if (m_store == store)
        return;
    // Without this, the previous store would go on triggering updates here after being replaced.
    disconnect(m_pending);
    m_store = store;
    if (store)
        m_pending = connect(store, &AppStore::pendingTrashChanged, this, &ConfirmTrashViewModel::requestChanged);
    emit storeChanged();
    // The new store may already have a request pending, for which no signal would arrive.
    requestChanged();
}

void ConfirmTrashViewModel::requestChanged()
{
    // A new request (or none) starts with the box unticked; the same request keeps it.
    const TrashRequest* pending = request();
    const QUuid id = pending ? pending->id : QUuid();
    // With nothing pending the id is null and may equal the stored one, so `!pending` is tested
    // too; a box ticked meanwhile is still cleared.
    if (id != m_requestId || !pending) {
        m_requestId = id;
        setDontAsk(false);
    }
    emit changed();
}

const TrashRequest* ConfirmTrashViewModel::request() const
{
    // The pointer leads into the store's own optional, so use it at once and don't keep it across
    // a change of the request. A destroyed store reads as no request, since `m_store` is a
    // QPointer.
    return m_store && m_store->pendingTrash() ? &*m_store->pendingTrash() : nullptr;
}

bool ConfirmTrashViewModel::shown() const { return request() != nullptr; }
QString ConfirmTrashViewModel::title() const { return shown() ? request()->title : QString(); }
QString ConfirmTrashViewModel::detail() const { return shown() ? request()->detail : QString(); }

QVariantList ConfirmTrashViewModel::rows() const
{
    QVariantList out;
    if (!shown())
        return out;
    const QList<FileItem>& files = request()->files;
    // For five files this lists three, and `moreText` gives "and 2 more".
    for (qsizetype i = 0; i < files.size() && i < listedFiles; ++i) {
        const FileItem& file = files[i];
        out.append(QVariantMap{{"url", file.url().toQUrl()},
                               {"name", file.url().fileName()},
                               {"ext", file.url().lowerExtension()},
                               {"sizeText", Fmt::bytes(file.size())}});
    }
    return out;
}

QString ConfirmTrashViewModel::moreText() const
{
    return shown() ? moreText(request()->files.size()) : QString();
}

QString ConfirmTrashViewModel::checkboxText() const
{
    return checkboxText(shown() ? request()->pile : std::nullopt);
}

void ConfirmTrashViewModel::setDontAsk(bool value)
{
    if (m_dontAsk == value)
        return;
    m_dontAsk = value;
    emit dontAskChanged();
}

QString ConfirmTrashViewModel::noun(const std::optional<PileKind>& pile)
{
    return pile ? Piles::trashNoun(*pile) : QStringLiteral("this");
}

QString ConfirmTrashViewModel::checkboxText(const std::optional<PileKind>& pile)
{
    return QStringLiteral("Don\u2019t ask again for ") + noun(pile);
}

QString ConfirmTrashViewModel::moreText(qsizetype fileCount)
{
    if (fileCount <= listedFiles)
        return {};
    return QStringLiteral("and %1 more").arg(fileCount - listedFiles);
}

void ConfirmTrashViewModel::cancel()
{
    if (shown())
        m_store->cancelTrash();
}

void ConfirmTrashViewModel::confirm()
{
    // Also covers a repeated confirm: once the request is cleared, another call does nothing.
    if (!shown())
        return;
    // The store clears the pending request before it performs the copy handed to it.
    m_store->confirm(*request(), m_dontAsk);
}

} // namespace Sorvanta
