#pragma once

#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Design/StoreFollower.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace Sorvanta::Activity {

// How a log entry of one kind looks: its symbol, tile colour and undo button label.
struct EntryStyle {
    QString icon;
    QColor color;
    QString buttonLabel;
};

// `kind` by its name ("trash", "move", "copy", "rename"); anything else counts as trash, the
// kind the log leaves out on trash entries.
EntryStyle entryStyle(const QString& kind, int moveCount);

// The figures above the activity list and the texts of its rows. The rows themselves come from
// the store's activity model (days, names, times, sizes); what they say and how they look by
// kind is decided here.
class ActivityViewModel : public QObject, public StoreFollower<ActivityViewModel> {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* store READ storeObject WRITE setStoreObject NOTIFY storeChanged)
    Q_PROPERTY(QString freedThisMonthText READ freedThisMonthText NOTIFY changed)
    Q_PROPERTY(QString filesSweptText READ filesSweptText NOTIFY changed)
    Q_PROPERTY(QString freeText READ freeText NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)

public:
    explicit ActivityViewModel(QObject* parent = nullptr);


    QString freedThisMonthText() const;
    // Files of trash entries not put back, in plain digits.
    QString filesSweptText() const;
    QString freeText() const;
    bool empty() const;

    // {icon, color, buttonLabel} of an entry.
    Q_INVOKABLE QVariantMap style(const QString& kind, int moveCount) const;
    Q_INVOKABLE QString titleText(const QString& title, bool restored) const;
    Q_INVOKABLE QString subtitle(const QString& source, const QString& timeText, const QString& namesText) const;
    // The moved bytes read green while a trash entry stands.
    Q_INVOKABLE bool sizeIsFreed(const QString& kind, bool restored) const;
    // The heading of a day ("yyyy-MM-dd"): its label in capitals.
    Q_INVOKABLE QString dayHeader(const QString& dayKey) const;

signals:
    void storeChanged();
    void changed();

private:
    friend class StoreFollower<ActivityViewModel>;
    void follow(AppStore& store);
    void storeSwitched();
};

} // namespace Sorvanta::Activity
