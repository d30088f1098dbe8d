#pragma once

#include <QQmlNetworkAccessManagerFactory>

class QQmlEngine;

namespace Sorvanta {

// The network of a QML engine: every request it would make is refused before anything leaves
// the machine. The screens read local files and the app's image providers only, never a remote
// address; refusing the rest means that an address inside outside text (an image in markup that
// reached a rich-text item) can never be fetched.
class OfflineNetworkFactory final : public QQmlNetworkAccessManagerFactory {
public:
    QNetworkAccessManager* create(QObject* parent) override;
};

// Gives the engine that factory. Call it before loading any QML into the engine; the factory
// is shared by every engine and lives as long as the program.
void keepOffline(QQmlEngine& engine);

} // namespace Sorvanta
