#pragma once

#include "Sorvanta/Core/ActivityLog.h"
#include "Sorvanta/Core/StoreListModel.h"

#include <vector>

namespace Sorvanta {

class AppStore;

// The store's activity log, grouped by calendar day: days newest first, and within a day the
// entries newest first (equal dates keep their log order). Every change of the log resets it.
// Rows of one day are adjacent and share `dayKey`, so a list view can head each day.
//
// Roles: `entryId` (UUID text without braces), `title`, `source`, `date`, `kind` ("trash" for
// trash entries, which carry no kind; "move", "copy", "rename"), `restored`, `newest` (the
// first entry of the log, while it is not put back), `names` (file names of the originals),
// `namesText` (the first two names joined by ", ", then " and N more" from three names on),
// `moveCount`, `bytesText` (Fmt::bytes of the moved bytes for trash and move entries, empty for
// copies and renames), `dayKey` ("yyyy-MM-dd", local time), `dayLabel` ("Today", "Yesterday" or
// the weekday, month and day), `timeText` (the short local time).
class ActivityListModel : public RecordListModel<ActivityEntry> {
    Q_OBJECT
    Q_PROPERTY(QString freedThisMonthText READ freedThisMonthText NOTIFY figuresChanged)
    // Files of trash entries not put back.
    Q_PROPERTY(int filesSwept READ filesSwept NOTIFY figuresChanged)

public:
    enum Role {
        entryId = Qt::UserRole + 1,
        title,
        source,
        date,
        kind,
        restored,
        newest,
        names,
        namesText,
        moveCount,
        bytesText,
        dayKey,
        dayLabel,
        timeText,
    };

    explicit ActivityListModel(const AppStore& store, QObject* parent = nullptr);

    QString freedThisMonthText() const;
    int filesSwept() const;

    // "a, b", "a, b and 3 more".
    static QString joinNames(const QStringList& names);
    // "Today", "Yesterday", else the weekday, month and day of `day` in the default locale.
    static QString labelOfDay(const QDate& day, const QDate& today);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void figuresChanged();

private:
    void reload();

    const AppStore& m_store;
    std::vector<qsizetype> m_order; // row to position in the log, whose order the records keep
};

} // namespace Sorvanta
