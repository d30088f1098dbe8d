#pragma once

#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Design/StoreFollower.h"
#include "Sorvanta/Features/Split/Pane.h"
#include "Sorvanta/Features/Split/PaneViewModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace Sorvanta::Split {

// The two-pane mover: the two panes (Downloads on the left, Documents on the right, the left
// one the source of Move and Copy), the middle buttons, and both panes listed again after every
// file operation of the store while the screen is shown. A new screen starts afresh.
class SplitViewModel : public QObject, public StoreFollower<SplitViewModel> {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* store READ storeObject WRITE setStoreObject NOTIFY storeChanged)
    Q_PROPERTY(Sorvanta::Split::PaneViewModel* leftView READ leftView CONSTANT)
    Q_PROPERTY(Sorvanta::Split::PaneViewModel* rightView READ rightView CONSTANT)
    Q_PROPERTY(bool activeLeft READ activeLeft NOTIFY activeLeftChanged)
    Q_PROPERTY(bool canTransfer READ canTransfer NOTIFY canTransferChanged)
    Q_PROPERTY(QString moveSymbol READ moveSymbol NOTIFY activeLeftChanged)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    Q_PROPERTY(QString moveShortcut READ moveShortcut CONSTANT)
    Q_PROPERTY(QString copyShortcut READ copyShortcut CONSTANT)
    Q_PROPERTY(QString moveHelp READ moveHelp CONSTANT)
    Q_PROPERTY(QString copyHelp READ copyHelp CONSTANT)
    Q_PROPERTY(QVariantList hints READ hints CONSTANT)

public:
    // `metadata` decides the panes' added dates; the machine's birth times when none.
    explicit SplitViewModel(QObject* parent = nullptr,
                            std::shared_ptr<const Platform::FileMetadataReader> metadata = {});

    AppStore* store() const { return m_store; }

    Pane& left() { return m_left; }
    Pane& right() { return m_right; }
    PaneViewModel* leftView() { return &m_leftView; }
    PaneViewModel* rightView() { return &m_rightView; }
    bool activeLeft() const { return m_activeLeft; }
    Pane& source() { return m_activeLeft ? m_left : m_right; }
    Pane& target() { return m_activeLeft ? m_right : m_left; }
    // Move and Copy (buttons and keys) act only on a non-empty source selection.
    bool canTransfer() const;
    QString moveSymbol() const;

    static QString subtitle();
    static QString moveShortcut();
    static QString copyShortcut();
    static QString moveHelp();
    static QString copyHelp();
    // The hint row: maps with `key` and `caption`, left to right.
    static QVariantList hints();

    // The screen came into view: both panes are listed, and from now on again after every
    // file operation.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void move();
    Q_INVOKABLE void copy();
    Q_INVOKABLE void swap();

signals:
    void storeChanged();
    void activeLeftChanged();
    void canTransferChanged();

private:
    friend class StoreFollower<SplitViewModel>;
    void follow(AppStore& store);
    void storeSwitched();
    void setActiveLeft(bool left);
    void transfer(bool copy);
    void reloadBoth();
    void refreshCanTransfer();

    Pane m_left;
    Pane m_right;
    PaneViewModel m_leftView;
    PaneViewModel m_rightView;
    bool m_activeLeft = true;
    bool m_canTransfer = false;
    bool m_shown = false;
};

} // namespace Sorvanta::Split
