/*
 * Turns the store's log into the figures above the activity list and the wording, colour and icon
 * of its rows. The figures are worked out from the store at each read and not cached, so the
 * changed signal is enough to refresh them; without a store they read as zero or empty. The row
 * helpers work on the values handed to them and do not touch the store.
 */
#include "Sorvanta/Features/Activity/ActivityViewModel.h"

#include "Sorvanta/Core/ActivityListModel.h"
#include "Sorvanta/Design/Fmt.h"
#include "Sorvanta/Design/Palette.h"
#include "Sorvanta/Platform/Clock.h"

namespace Sorvanta::Activity {

EntryStyle entryStyle(const QString& kind, int moveCount)
{
    if (kind == u"move")
        return {QStringLiteral("arrow.right.doc.on.clipboard"), SV::accent(), QStringLiteral("Move back")};
    if (kind == u"copy")
        return {QStringLiteral("doc.on.doc"), QColor(22, 180, 126), QStringLiteral("Remove copies")};
    if (kind == u"rename")
        return {QStringLiteral("pencil"), QColor(155, 81, 224), QStringLiteral("Undo rename")};
    // Reached by trash, by an empty kind and by unknown names alike. A count of 0 or 1 gives "Put
    // back", 3 gives "Put back all 3".
    return {QStringLiteral("trash"), QColor(255, 59, 48),
            moveCount < 2 ? QStringLiteral("Put back") : QStringLiteral("Put back all %1").arg(moveCount)};
}

ActivityViewModel::ActivityViewModel(QObject* parent)
    : QObject(parent)
{
}

void ActivityViewModel::follow(AppStore& store)
{
    Q_UNUSED(store);
    followAll({&AppStore::activityChanged, &AppStore::freeBytesChanged}, &ActivityViewModel::changed);
}

void ActivityViewModel::storeSwitched()
{
    emit changed();
}



QString ActivityViewModel::freedThisMonthText() const
{
    return Fmt::bytes(m_store ? m_store->freedThisMonth() : 0);
}

QString ActivityViewModel::filesSweptText() const
{
    // Sums files, not entries: trash entries of 3 and 2 moves plus a put-back one of 4 give 5. An
    // entry without a kind counts as trash.
    qint64 files = 0;
    if (m_store)
        for (const ActivityEntry& entry : m_store->activity())
            if (!entry.restored && (!entry.kind || *entry.kind == ActivityEntry::Kind::trash))
                files += entry.moves.size();
    return QString::number(files);
}

QString ActivityViewModel::freeText() const { return Fmt::bytes(m_store ? m_store->freeBytes() : 0); }

bool ActivityViewModel::empty() const { return !m_store || m_store->activity().isEmpty(); }

QVariantMap ActivityViewModel::style(const QString& kind, int moveCount) const
{
    const EntryStyle s = entryStyle(kind, moveCount);
    return {{QStringLiteral("icon"), s.icon}, {QStringLiteral("color"), s.color}, {QStringLiteral("buttonLabel"), s.buttonLabel}};
}

QString ActivityViewModel::titleText(const QString& title, bool restored) const
{
    return restored ? title + QStringLiteral(" \u2014 put back") : title;
}

QString ActivityViewModel::subtitle(const QString& source, const QString& timeText, const QString& namesText) const
{
    return QStringLiteral("From %1 \u00b7 %2 \u00b7 %3").arg(source, timeText, namesText);
}

bool ActivityViewModel::sizeIsFreed(const QString& kind, bool restored) const
{
    // Rules out the three other kinds instead of asking for trash, so an unknown kind is treated
    // as in entryStyle.
    return !restored && kind != u"move" && kind != u"copy" && kind != u"rename";
}

QString ActivityViewModel::dayHeader(const QString& dayKey) const
{
    const QDate day = QDate::fromString(dayKey, Qt::ISODate);
    // Today is the local date; near midnight the UTC date can be a day off.
    const QDate today = Platform::Clock::now().toLocalTime().date();
    return ActivityListModel::labelOfDay(day, today).toUpper();
}

} // namespace Sorvanta::Activity
