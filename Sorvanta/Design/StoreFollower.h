#pragma once

#include "Sorvanta/Core/AppStore.h"

#include <QObject>
#include <QPointer>

#include <initializer_list>

namespace Sorvanta {

// The store a screen's view model reads, and the store signals it follows, said once. A view
// model derives from it beside its Qt base (StoreFollower<ItsOwnType>), declares with its own
// Q_OBJECT
//     Q_PROPERTY(QObject* store READ storeObject WRITE setStoreObject NOTIFY storeChanged)
// and the signal storeChanged(), and writes
//     void follow(AppStore& store);  // connects the store signals it follows (followAll helps)
//     void storeSwitched();          // optional: what a new store (or none) means besides
// A new store's signals replace the old one's; storeSwitched runs after, then storeChanged.
template <typename Model>
class StoreFollower {
public:
    AppStore* store() const { return m_store; }
    void setStore(AppStore* store)
    {
        Model* self = static_cast<Model*>(this);
        if (m_store == store)
            return;
        if (m_store)
            QObject::disconnect(m_store, nullptr, self, nullptr);
        m_store = store;
        if (m_store)
            self->follow(*m_store);
        if constexpr (requires { self->storeSwitched(); })
            self->storeSwitched();
        emit self->storeChanged();
    }
    // The property's face for QML, which hands the store over as a QObject.
    QObject* storeObject() const { return m_store; }
    void setStoreObject(QObject* store) { setStore(qobject_cast<AppStore*>(store)); }

protected:
    // Connects each of the store's signals to the model's slot.
    template <typename Slot>
    void followAll(std::initializer_list<void (AppStore::*)()> followed, Slot slot)
    {
        for (auto signal : followed)
            QObject::connect(m_store.data(), signal, static_cast<Model*>(this), slot);
    }

    QPointer<AppStore> m_store;
};

} // namespace Sorvanta
