#pragma once

#include <QList>
#include <QVariant>
#include <QVariantList>

namespace Sorvanta {

// Records as QML takes a list of them: each one a gadget value in a QVariant.
template <typename T>
QVariantList variantList(const QList<T>& records)
{
    QVariantList out;
    out.reserve(records.size());
    for (const T& record : records)
        out.append(QVariant::fromValue(record));
    return out;
}

} // namespace Sorvanta
