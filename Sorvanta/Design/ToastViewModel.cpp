/*
 * Turns the store's current toast into texts and flags for QML and passes button presses back to
 * the store. No toast data is kept here: the getters read the store each time, and the shared
 * `changed` signal tells QML to read them again. Without a store or a toast the message is empty
 * and the buttons' entry is absent.
 */
#include "Sorvanta/Design/ToastViewModel.h"

#include <QKeySequence>

namespace Sorvanta {

ToastViewModel::ToastViewModel(QObject* parent) : QObject(parent) {}

void ToastViewModel::setStore(AppStore* store)
{
    if (m_store == store)
        return;
    // The old store's two connections go before the switch, so that its later changes no longer
    // reach this model. On the first call both handles are empty and this does nothing.
    disconnect(m_toast);
    disconnect(m_activity);
    m_store = store;
    if (store) {
        m_toast = connect(store, &AppStore::toastChanged, this, &ToastViewModel::changed);
        // The reveal label looks the entry up in the log.
        m_activity = connect(store, &AppStore::activityChanged, this, &ToastViewModel::changed);
    }
    emit storeChanged();
    emit changed();
}

bool ToastViewModel::shown() const { return m_store && m_store->toast().has_value(); }

QString ToastViewModel::message() const { return shown() ? m_store->toast()->message : QString(); }

bool ToastViewModel::hasEntry() const { return shown() && m_store->toast()->entryID.has_value(); }

QString ToastViewModel::undoText()
{
    return QStringLiteral("Undo ") + QKeySequence(Qt::CTRL | Qt::Key_Z).toString(QKeySequence::NativeText);
}

QString ToastViewModel::revealText() const
{
    // A true `hasEntry` also means that there is a store with a toast, which the dereferences
    // below rely on.
    if (!hasEntry())
        return revealText({}, std::nullopt);
    return revealText(m_store->activity(), m_store->toast()->entryID);
}

QString ToastViewModel::revealText(const QList<ActivityEntry>& activity, const std::optional<QUuid>& entryID)
{
    const QString inTrash = QStringLiteral("Show in Trash");
    if (!entryID)
        return inTrash;
    for (const ActivityEntry& entry : activity) {
        if (entry.id != *entryID)
            continue;
        // An entry without a kind counts as trash, so only a kind that is present and different
        // gives the folder label.
        const bool trash = !entry.kind || *entry.kind == ActivityEntry::Kind::trash;
        return trash ? inTrash : QStringLiteral("Show in Folder");
    }
    return inTrash;
}

void ToastViewModel::undo()
{
    if (!m_store)
        return;
    m_store->undoLast();
    m_store->dismissToast();
}

void ToastViewModel::reveal()
{
    // Without a linked entry there is nothing to show, and the press does nothing.
    if (hasEntry())
        m_store->showInTrash(m_store->toast()->entryID);
}

void ToastViewModel::close()
{
    if (m_store)
        m_store->dismissToast();
}

} // namespace Sorvanta
