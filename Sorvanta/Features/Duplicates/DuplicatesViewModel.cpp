/*
 * Turns the store's duplicate groups into the texts of the duplicates screen and passes its button
 * presses back to the store. Nothing is cached: each property getter reads the store afresh, and
 * the single `changed` signal makes the bindings ask again. With no store the figures fall to zero
 * and the actions do nothing.
 */
#include "Sorvanta/Features/Duplicates/DuplicatesViewModel.h"

#include "Sorvanta/Design/Fmt.h"

namespace Sorvanta::Duplicates {

DuplicatesViewModel::DuplicatesViewModel(QObject* parent)
    : QObject(parent)
{
}

void DuplicatesViewModel::follow(AppStore& store)
{
    Q_UNUSED(store);
    // The phase is followed besides the groups because `body` and `subtitle` change with it even
    // when the groups stay the same.
    followAll({&AppStore::duplicatesChanged, &AppStore::phaseChanged}, &DuplicatesViewModel::changed);
}

void DuplicatesViewModel::storeSwitched()
{
    emit changed();
}



QString DuplicatesViewModel::body() const
{
    const bool none = !m_store || m_store->duplicates().isEmpty();
    // Groups win over the phase, so a new scan leaves the grid in place as long as the store still
    // has groups.
    if (!none)
        return QStringLiteral("grid");
    return m_store && m_store->phase() == AppStore::scanning ? QStringLiteral("progress") : QStringLiteral("empty");
}

QString DuplicatesViewModel::subtitle() const
{
    if (m_store && m_store->phase() == AppStore::scanning)
        return QStringLiteral("Looking for copies…");
    return QStringLiteral("%1 copies of files you already have").arg(m_store ? m_store->duplicateCopies() : 0);
}

QString DuplicatesViewModel::bannerAmount() const
{
    return Fmt::bytes(m_store ? m_store->duplicatesBytes() : 0) + QStringLiteral(" to free");
}

QString DuplicatesViewModel::trashAllLabel() const
{
    return QStringLiteral("Trash %1 copies").arg(m_store ? m_store->duplicateCopies() : 0);
}

QString DuplicatesViewModel::cardTitle(const QString& keptName, int fileCount)
{
    // Both values go into one `arg` call, which fills the places in a single pass: a kept name
    // that itself contains "%2" stays as it is.
    return QStringLiteral("%1 \u00b7 %2 copies").arg(keptName, QString::number(fileCount));
}

QString DuplicatesViewModel::freesLabel(const QString& freesText) { return QStringLiteral("frees ") + freesText; }

QString DuplicatesViewModel::foldersLine(const QString& keptFolder, const QString& trashFolders)
{
    return QStringLiteral("Keep %1 \u00b7 trash %2").arg(keptFolder, trashFolders);
}

QString DuplicatesViewModel::trashGroupLabel(int otherCount)
{
    return QStringLiteral("Trash %1 %2").arg(otherCount).arg(otherCount == 1 ? "copy" : "copies");
}

void DuplicatesViewModel::trashAll()
{
    if (!m_store)
        return;
    // Held by value, so the list handed over stays the same even if the store replaces its own
    // during the call.
    const QList<DuplicateGroup> groups = m_store->duplicates();
    m_store->trashDuplicates(groups);
}

void DuplicatesViewModel::trashGroup(const QString& groupId)
{
    if (!m_store)
        return;
    for (const DuplicateGroup& group : m_store->duplicates())
        if (group.id == groupId) {
            // The loop ends right after this call, so the store's list is not walked further once
            // trashing may have changed it. An unknown id trashes nothing.
            m_store->trashDuplicates(QList<DuplicateGroup>{group});
            return;
        }
}

void DuplicatesViewModel::keep(const QString& groupId, const QUrl& url)
{
    if (m_store)
        m_store->setKeep(groupId, url);
}

void DuplicatesViewModel::checkAgain()
{
    if (m_store)
        m_store->scan(false);
}

} // namespace Sorvanta::Duplicates
