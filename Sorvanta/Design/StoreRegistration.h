#pragma once

class QQmlEngine;

namespace Sorvanta {

class AppStore;
class StoreModels;

// Hands one engine the store and its list models: QML reads them as the singletons `AppStore`
// and `StoreModels` of `import Sorvanta.Design`. The app and the tests call this alike (a test
// hands in a store over a temporary home). Also registers the module's types, loads the bundled
// fonts and puts the app's resources on the engine's import path. Call it before loading any
// QML into the engine. Both objects stay owned by the caller and must outlive the engine's use
// of them; the engine never deletes them.
void exposeStore(QQmlEngine& engine, AppStore& store, StoreModels& models);

} // namespace Sorvanta
