#include "Sorvanta/Core/Scanner.h"

#include <QTextBoundaryFinder>

namespace Sorvanta {

bool Scanner::looksLikeScreenshot(const QString& fileName)
{
    static const QString prefixes[] = {
        QStringLiteral("screenshot"),
        QStringLiteral("screen shot"),
        QStringLiteral("cleanshot"),
        QStringLiteral("снимок экрана"),
    };
    // NFC first, so a decomposed name (as some file systems and archives store it) matches too.
    const QString name = fileName.toLower().normalized(QString::NormalizationForm_C);
    for (const QString& prefix : prefixes) {
        if (!name.startsWith(prefix))
            continue;
        // Whole characters only: "t" followed by a combining accent is another letter than "t".
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
        graphemes.setPosition(prefix.size());
        return graphemes.isAtBoundary();
    }
    return false;
}

} // namespace Sorvanta

namespace Sorvanta {

const QSet<QString>& Scanner::skipFolders()
{
    static const QSet<QString> names{"node_modules", "DerivedData", "Pods", ".build", "build", "Library", "vendor"};
    return names;
}

const QStringList& Scanner::projectMarkers()
{
    static const QStringList markers{".git", "Package.swift", "package.json", ".xcodeproj",
                                     "Cargo.toml", "pyproject.toml", "Gemfile", "go.mod"};
    return markers;
}

const QSet<QString>& Scanner::installerExts()
{
    static const QSet<QString> exts{"dmg", "pkg", "mpkg", "xip"};
    return exts;
}

const QSet<QString>& Scanner::imageExts()
{
    static const QSet<QString> exts{"png", "jpg", "jpeg", "heic", "tiff", "gif", "webp"};
    return exts;
}

} // namespace Sorvanta
