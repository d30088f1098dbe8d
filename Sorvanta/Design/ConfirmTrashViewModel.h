#pragma once

#include "Sorvanta/Core/AppStore.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace Sorvanta {

// What the trash confirmation shows of the store's pending request and what its buttons do.
// QML: `ConfirmTrashModel { store: AppStore }`. The "don't ask again" box starts unticked for
// every request.
class ConfirmTrashViewModel : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ConfirmTrashModel)
    Q_PROPERTY(Sorvanta::AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    // The first three files as {url, name, ext, sizeText} maps, in the request's order.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    // "and N more" from four files on; empty otherwise.
    Q_PROPERTY(QString moreText READ moreText NOTIFY changed)
    Q_PROPERTY(QString checkboxText READ checkboxText NOTIFY changed)
    Q_PROPERTY(bool dontAsk READ dontAsk WRITE setDontAsk NOTIFY dontAskChanged)
    Q_PROPERTY(QString cancelText READ cancelText CONSTANT)
    Q_PROPERTY(QString confirmText READ confirmText CONSTANT)

public:
    explicit ConfirmTrashViewModel(QObject* parent = nullptr);

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);

    bool shown() const;
    QString title() const;
    QString detail() const;
    QVariantList rows() const;
    QString moreText() const;
    QString checkboxText() const;
    bool dontAsk() const { return m_dontAsk; }
    void setDontAsk(bool value);
    static QString cancelText() { return QStringLiteral("Cancel"); }
    static QString confirmText() { return QStringLiteral("Move to Trash"); }

    // The noun that names a request's pile: its plural trash noun, "this" without a pile.
    static QString noun(const std::optional<PileKind>& pile);
    // "Don’t ask again for " and the noun.
    static QString checkboxText(const std::optional<PileKind>& pile);
    // "and N more" for N files beyond the three listed; empty for three or fewer.
    static QString moreText(qsizetype fileCount);
    static constexpr qsizetype listedFiles = 3;

    // Escape and "Cancel": the request is dropped, nothing is stored.
    Q_INVOKABLE void cancel();
    // Return and "Move to Trash": the store performs the request, remembering the box.
    Q_INVOKABLE void confirm();

signals:
    void storeChanged();
    void changed();
    void dontAskChanged();

private:
    void requestChanged();
    const TrashRequest* request() const;

    QPointer<AppStore> m_store;
    QMetaObject::Connection m_pending;
    QUuid m_requestId;
    bool m_dontAsk = false;
};

} // namespace Sorvanta
