/*
 * Builds page locations with their payload, turns cases into names and back through Qt's
 * meta-object data, and hashes locations for use as keys. The shelf accessors check the case
 * first, so they give nothing on other pages.
 */
#include "Sorvanta/Core/AppSection.h"

#include <QMetaEnum>

namespace Sorvanta {

AppSection AppSection::forShelf(ShelfKind kind)
{
    // The folder name stays empty, which matters because operator== compares both payloads
    // whatever the case.
    AppSection s(shelf);
    s.m_shelf = kind;
    return s;
}

AppSection AppSection::forFolder(const QString& name)
{
    AppSection s(folder);
    s.m_folder = name;
    return s;
}

std::optional<ShelfKind> AppSection::shelfKind() const
{
    return m_kind == shelf ? std::optional<ShelfKind>(m_shelf) : std::nullopt;
}

QString AppSection::shelfRawValue() const
{
    return m_kind == shelf ? Shelves::rawValue(m_shelf) : QString();
}

QString AppSection::caseName() const
{
    return QString::fromLatin1(QMetaEnum::fromType<Case>().valueToKey(m_kind));
}

std::optional<AppSection::Case> AppSection::caseNamed(const QString& name)
{
    bool ok = false;
    const int value = QMetaEnum::fromType<Case>().keyToValue(name.toLatin1().constData(), &ok);
    if (!ok || name.isEmpty())
        return std::nullopt;
    return Case(value);
}

size_t qHash(const AppSection& section, size_t seed)
{
    // The case number, then the payload of the cases that carry one.
    seed = qHashMulti(seed, int(section.kind()));
    // Equal sections hash alike, since the hash uses only fields that operator== compares too.
    if (const auto shelf = section.shelfKind())
        return qHashMulti(seed, Shelves::rawValue(*shelf));
    if (section.kind() == AppSection::folder)
        return qHashMulti(seed, section.folderName());
    return seed;
}

} // namespace Sorvanta
