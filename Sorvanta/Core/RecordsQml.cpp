// What QML reads of the records: the file roles' texts, identities as text, optional values as
// empty texts or null.
#include "Sorvanta/Core/FileRoles.h"
#include "Sorvanta/Core/Models.h"
#include "Sorvanta/Core/StoreTypes.h"
#include "Sorvanta/Core/VariantLists.h"
#include "Sorvanta/Design/Fmt.h"

namespace Sorvanta {

namespace {

// An absent date becomes an invalid QDateTime, so the property keeps one type and a reader tests
// validity rather than null.
QDateTime dateOrInvalid(const OptionalDate& date) { return date.value_or(QDateTime()); }

// Gives 36 characters, hyphens included. A null id still gives text, all zeros, so a caller with
// an optional id has to test the optional first.
QString uuidText(const QUuid& id) { return id.toString(QUuid::WithoutBraces); }

} // namespace

QUrl FileItem::qmlUrl() const { return url().toQUrl(); }
QString FileItem::qmlPath() const { return url().path(); }
QString FileItem::qmlName() const { return url().fileName(); }
QString FileItem::qmlExt() const { return url().lowerExtension(); }
// Asks the role function instead of building the text here, so the property and the role can't
// drift apart; the date and arrival texts below do the same.
QString FileItem::qmlFolder() const { return FileRoles::data(*this, FileRoles::folder).toString(); }
QString FileItem::qmlShortPath() const { return Fmt::shortPath(url()); }
QString FileItem::qmlSizeText() const { return Fmt::bytes(size()); }
QDateTime FileItem::qmlModified() const { return dateOrInvalid(modified()); }
QDateTime FileItem::qmlAdded() const { return dateOrInvalid(added()); }
QDateTime FileItem::qmlLastUsed() const { return dateOrInvalid(lastUsed()); }
QString FileItem::qmlDateText() const { return FileRoles::data(*this, FileRoles::dateText).toString(); }
QString FileItem::qmlArrivalText() const { return FileRoles::data(*this, FileRoles::arrivalText).toString(); }

QUrl SweepItem::qmlUrl() const { return file.url().toQUrl(); }

QVariantList DuplicateGroup::qmlFiles() const { return variantList(files); }
QUrl DuplicateGroup::qmlKeep() const { return keep.toQUrl(); }
QVariantList DuplicateGroup::qmlExtras() const { return variantList(extras()); }

// Both branches must yield a QVariant. Wrapping nullptr makes QML see null, where a
// default-constructed QVariant would arrive as undefined and fail a strict comparison with null.
QVariant DuplicateGroup::qmlKeptFile() const
{
    const auto kept = keptFile();
    return kept ? QVariant::fromValue(*kept) : QVariant::fromValue(nullptr);
}

QUrl AppInfo::qmlUrl() const { return url.toQUrl(); }
QDateTime AppInfo::qmlLastUsed() const { return dateOrInvalid(lastUsed); }

QString TrashRequest::qmlId() const { return uuidText(id); }
QVariantList TrashRequest::qmlFiles() const { return variantList(files); }
// With no pile this is a null QString, which QML reads as an empty string.
QString TrashRequest::qmlPile() const { return pile ? Piles::rawValue(*pile) : QString(); }

QString Toast::qmlId() const { return uuidText(id); }
// The test comes before the dereference; a toast without an entry gives empty text, not a row of
// zeros.
QString Toast::qmlEntryID() const { return entryID ? uuidText(*entryID) : QString(); }

QString JustCleared::qmlPile() const { return Piles::rawValue(pile); }
QString JustCleared::qmlBytesText() const { return Fmt::bytes(bytes); }

} // namespace Sorvanta
