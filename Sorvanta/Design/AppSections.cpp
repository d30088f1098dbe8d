/*
 * Builds section values from the strings QML passes. A name that is not recognised is logged and
 * answered with a default-constructed section, so the caller gets a usable value either way.
 */
#include "Sorvanta/Design/AppSections.h"

#include <QLoggingCategory>

namespace Sorvanta {

namespace {
Q_LOGGING_CATEGORY(lcSections, "sorvanta.sections")
}

AppSection AppSections::make(const QString& caseName)
{
    const auto kind = AppSection::caseNamed(caseName);
    if (!kind) {
        qCWarning(lcSections).noquote() << "no section named" << caseName;
        return AppSection();
    }
    // Shelf and folder sections carry a payload, so they are built by their own factories before
    // the plain constructor is reached.
    if (*kind == AppSection::shelf)
        return AppSection::forShelf(ShelfKind::pictures);
    if (*kind == AppSection::folder)
        return AppSection::forFolder(QString());
    return AppSection(*kind);
}

AppSection AppSections::forShelf(const QString& rawShelfKind)
{
    const auto kind = Shelves::fromRawValue(rawShelfKind);
    if (!kind) {
        qCWarning(lcSections).noquote() << "no shelf named" << rawShelfKind;
        return AppSection();
    }
    return AppSection::forShelf(*kind);
}

AppSection AppSections::forFolder(const QString& name)
{
    return AppSection::forFolder(name);
}

} // namespace Sorvanta
