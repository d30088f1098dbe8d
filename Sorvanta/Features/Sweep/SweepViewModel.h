#pragma once

#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Design/StoreFollower.h"
#include "Sorvanta/Core/Models.h"
#include "Sorvanta/Features/Sweep/CountingTotal.h"
#include "Sorvanta/Features/Sweep/PileChipListModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace Sorvanta::Sweep {

// Everything the sweep screen shows, worked out from the store, and the store calls its
// controls make. The screen keeps no state of its own: every figure and text here follows the
// store on each change, and every action goes through the store.
class SweepViewModel : public QObject, public StoreFollower<SweepViewModel> {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* store READ storeObject WRITE setStoreObject NOTIFY storeChanged)

    // Header.
    Q_PROPERTY(bool scanning READ scanning NOTIFY changed)
    Q_PROPERTY(QString totalText READ totalText NOTIFY totalTextChanged)

    // Scan progress card.
    Q_PROPERTY(QString progressLine READ progressLine NOTIFY changed)
    Q_PROPERTY(QString percentText READ percentText NOTIFY changed)
    Q_PROPERTY(double progressFraction READ progressFraction NOTIFY changed)

    Q_PROPERTY(QAbstractItemModel* chips READ chips CONSTANT)

    // The area below the chips.
    // The body by its case name ("reading", "empty", "cleared", "list"): QML enumerations
    // cannot hold lower-case names.
    Q_PROPERTY(QString body READ bodyName NOTIFY changed)
    Q_PROPERTY(QString pileTitle READ pileTitle NOTIFY changed)
    Q_PROPERTY(QString detailLine READ detailLine NOTIFY changed)
    Q_PROPERTY(QString trashSelectedLabel READ trashSelectedLabel NOTIFY changed)
    Q_PROPERTY(bool canTrashSelected READ canTrashSelected NOTIFY changed)
    Q_PROPERTY(QString trashAllLabel READ trashAllLabel NOTIFY changed)
    Q_PROPERTY(bool canTrashAll READ canTrashAll NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)

    // The cleared panel.
    Q_PROPERTY(QString clearedTitle READ clearedTitle NOTIFY changed)
    Q_PROPERTY(QString clearedBytesText READ clearedBytesText NOTIFY changed)
    Q_PROPERTY(QString clearedMessageTail READ clearedMessageTail NOTIFY changed)
    Q_PROPERTY(bool hasNextPile READ hasNextPile NOTIFY changed)
    Q_PROPERTY(QString reviewLabel READ reviewLabel NOTIFY changed)

public:
    // What fills the area below the chips: placeholder rows while a scan fills an empty pile,
    // the empty pile, the cleared panel right after trashing emptied the pile, or its rows.
    enum Body { reading, empty, cleared, list };
    Q_ENUM(Body)

    explicit SweepViewModel(QObject* parent = nullptr);

    AppStore* store() const { return m_store; }

    bool scanning() const;
    const QString& totalText() const { return m_total.text(); }
    QString progressLine() const;
    QString percentText() const;
    double progressFraction() const;
    QAbstractItemModel* chips() { return &m_chips; }

    Body body() const;
    QString bodyName() const;
    QString pileTitle() const;
    QString detailLine() const;
    QString trashSelectedLabel() const;
    bool canTrashSelected() const { return tickedCount() > 0; }
    QString trashAllLabel() const;
    bool canTrashAll() const { return itemCount() > 0; }
    QString emptyText() const;

    QString clearedTitle() const;
    QString clearedBytesText() const;
    QString clearedMessageTail() const;
    bool hasNextPile() const { return nextPile().has_value(); }
    QString reviewLabel() const;
    // The pile the cleared panel proposes; none without a cleared note or a pile worth a look.
    std::optional<PileKind> nextPile() const;

    CountingTotal& total() { return m_total; }

    // The controls.
    Q_INVOKABLE void rescan();
    // A chip, by its pile's raw value.
    Q_INVOKABLE void selectPile(const QString& rawPile);
    Q_INVOKABLE void reviewNext();
    Q_INVOKABLE void trashSelected();
    Q_INVOKABLE void trashAll();
    // A row's tick box or a click on the row.
    Q_INVOKABLE void toggle(const QUrl& url);
    // A row's "Move to Trash": that one file of the selected pile.
    Q_INVOKABLE void trashOne(const QUrl& url);

signals:
    void storeChanged();
    void changed();
    void totalTextChanged();

private:
    friend class StoreFollower<SweepViewModel>;
    void follow(AppStore& store);
    void storeSwitched();
    const QList<SweepItem>& items() const;
    qsizetype itemCount() const { return items().size(); }
    qsizetype tickedCount() const { return m_tickedCount; }
    qsizetype countTicked() const;
    // Hands the items' files to the store's confirmation, from the selected pile.
    void requestTrash(const QList<SweepItem>& items);
    void refresh();
    void refreshTotal();

    PileChipListModel m_chips;
    CountingTotal m_total;
    qsizetype m_tickedCount = 0;
};

} // namespace Sorvanta::Sweep
