/*
 * Turns a file record into the values QML reads, one role at a time through data() or as a whole
 * through map(). map() walks names() and asks data() for each entry, so a new role needs both a
 * name and a case: without the name it is left out of the map, without the case its value is
 * invalid.
 */
#include "Sorvanta/Core/FileRoles.h"

#include "Sorvanta/Design/Fmt.h"

namespace Sorvanta::FileRoles {

namespace {

// Picks by position, not by age: with no last use, an added date wins even over a later modified
// one. The pointers must stay valid during the call.
OptionalDate firstOf(std::initializer_list<const StoredDate*> dates)
{
    for (const StoredDate* date : dates)
        if (*date)
            return *date;
    return std::nullopt;
}

} // namespace

QHash<int, QByteArray> names()
{
    return {
        {url, "url"},
        {path, "path"},
        {name, "name"},
        {ext, "ext"},
        {folder, "folder"},
        {shortPath, "shortPath"},
        {sizeText, "sizeText"},
        {dateText, "dateText"},
        {arrivalText, "arrivalText"},
    };
}

QVariant data(const FileItem& file, int role)
{
    switch (role) {
    case url:
        return file.url().toQUrl();
    case path:
        return file.url().path();
    case name:
        return file.url().fileName();
    case ext:
        return file.url().lowerExtension();
    case folder:
        return Fmt::shortPath(file.url().parent());
    case shortPath:
        return Fmt::shortPath(file.url());
    case sizeText:
        return Fmt::bytes(file.size());
    case dateText:
        return Fmt::ago(firstOf({&file.lastUsed(), &file.added(), &file.modified()}));
    case arrivalText:
        return Fmt::ago(firstOf({&file.added(), &file.modified()}));
    default:
        return {};
    }
}

QVariantMap map(const FileItem& file)
{
    QVariantMap out;
    const QHash<int, QByteArray> roles = names();
    // The hash's iteration order is arbitrary, which does no harm because QVariantMap sorts by
    // key.
    for (auto it = roles.constBegin(); it != roles.constEnd(); ++it)
        out.insert(QString::fromLatin1(it.value()), data(file, it.key()));
    return out;
}

} // namespace Sorvanta::FileRoles
