// The store's face for QML: property readers and overloads that take the types QML hands over.
#include "Sorvanta/Core/AppStore.h"

#include <QMetaEnum>

namespace Sorvanta {

QString AppStore::phaseName() const
{
    return QString::fromLatin1(QMetaEnum::fromType<Phase>().valueToKey(m_phase));
}

} // namespace Sorvanta
