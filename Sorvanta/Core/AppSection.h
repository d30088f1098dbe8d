#pragma once

#include "Sorvanta/Core/Models.h"

#include <QHash>
#include <QMetaType>
#include <QObject>
#include <QString>

namespace Sorvanta {

// Where the main window is: one page per case, a shelf or folder page with its payload.
class AppSection {
    Q_GADGET
    // The case by its name ("home", "shelf", …): QML enumerations cannot hold lower-case names.
    Q_PROPERTY(QString kind READ caseName CONSTANT)
    Q_PROPERTY(QString shelf READ shelfRawValue CONSTANT)
    Q_PROPERTY(QString folder READ folderName CONSTANT)

public:
    enum Case { home, search, recent, screenshots, shelf, apps, folder, split, sweep, duplicates, activity };
    Q_ENUM(Case)

    AppSection() = default;
    AppSection(Case kind) : m_kind(kind) {} // NOLINT: a plain case reads naturally at call sites
    static AppSection forShelf(ShelfKind kind);
    static AppSection forFolder(const QString& name);

    Case kind() const { return m_kind; }
    QString caseName() const;
    // The case of a name; none for any other text.
    static std::optional<Case> caseNamed(const QString& name);
    std::optional<ShelfKind> shelfKind() const;
    QString shelfRawValue() const;
    QString folderName() const { return m_folder; }

    friend bool operator==(const AppSection& a, const AppSection& b)
    {
        return a.m_kind == b.m_kind && a.m_shelf == b.m_shelf && a.m_folder == b.m_folder;
    }

private:
    Case m_kind = home;
    ShelfKind m_shelf = ShelfKind::pictures; // meaningful for `shelf` only
    QString m_folder;                        // meaningful for `folder` only
};

size_t qHash(const AppSection& section, size_t seed = 0);

} // namespace Sorvanta

Q_DECLARE_METATYPE(Sorvanta::AppSection)
