#pragma once

#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Core/StoreModels.h"

#include <QObject>
#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

namespace Sorvanta {

// The store and its models as QML singletons. They are the C++ objects themselves; each engine
// gets the pair that exposeStore handed it, so that tests can run several stores side by side.
struct AppStoreSingleton {
    Q_GADGET
    QML_FOREIGN(Sorvanta::AppStore)
    QML_NAMED_ELEMENT(AppStore)
    QML_SINGLETON

public:
    static AppStore* create(QQmlEngine* engine, QJSEngine* scriptEngine);
};

struct StoreModelsSingleton {
    Q_GADGET
    QML_FOREIGN(Sorvanta::StoreModels)
    QML_NAMED_ELEMENT(StoreModels)
    QML_SINGLETON

public:
    static StoreModels* create(QQmlEngine* engine, QJSEngine* scriptEngine);
};

} // namespace Sorvanta
