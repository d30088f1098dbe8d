/*
 * Turns the store's free and total byte counts into texts, a used fraction and a bar colour,
 * computed on each read, with changed() forwarded from both counts.
 */
#include "Sorvanta/App/DiskMeterModel.h"

#include "Sorvanta/App/ShellColors.h"
#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Design/Fmt.h"

namespace Sorvanta::App {

DiskMeterModel::DiskMeterModel(AppStore& store, QObject* parent) : QObject(parent), m_store(store)
{
    connect(&store, &AppStore::freeBytesChanged, this, &DiskMeterModel::changed);
    connect(&store, &AppStore::totalBytesChanged, this, &DiskMeterModel::changed);
}

QString DiskMeterModel::totalText() const
{
    return Fmt::bytes(m_store.totalBytes());
}

QString DiskMeterModel::freeText() const
{
    return Fmt::bytes(m_store.freeBytes()) + QStringLiteral(" free");
}

QColor DiskMeterModel::barColor() const
{
    return nearlyFull() ? ShellColors::warningOrange : ShellColors::ink;
}

double DiskMeterModel::usedFraction(qint64 freeBytes, qint64 totalBytes)
{
    if (totalBytes < 1)
        return 0.0;
    // With 500 bytes in total and 40 free this is 1 − 0.08 = 0.92, which nearlyFull() accepts; the
    // casts keep the division from truncating to 0.
    return 1.0 - double(freeBytes) / double(totalBytes);
}

double DiskMeterModel::usedFraction(const AppStore& store)
{
    return usedFraction(store.freeBytes(), store.totalBytes());
}

} // namespace Sorvanta::App
