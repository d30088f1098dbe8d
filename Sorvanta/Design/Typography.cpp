#include "Sorvanta/Design/Typography.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>

namespace Sorvanta {

namespace {

Q_LOGGING_CATEGORY(lcFonts, "sorvanta.fonts")

// Where the build puts the bundled fonts (see Sorvanta/Design/CMakeLists.txt).
constexpr auto fontResources = ":/Sorvanta/Design/fonts";

// Qt scales a point size by the screen's logical DPI; the layouts' sizes are logical pixels.
qreal pointsForPixels(qreal pixels)
{
    qreal dpi = 96;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        dpi = screen->logicalDotsPerInch();
    return pixels * 72.0 / dpi;
}

} // namespace

Typography::Typography(QObject* parent) : QObject(parent)
{
    install();
}

QString Typography::defaultFamily() { return QStringLiteral("Inter"); }
// Inter has no rounded design of its own; the default one stands in, so that a rounded font of
// another family can be brought in here alone.
QString Typography::roundedFamily() { return QStringLiteral("Inter"); }
QString Typography::tabularFamily() { return QStringLiteral("Inter Tabular"); }
QString Typography::symbolFamily() { return QStringLiteral("Material Icons"); }

QFont Typography::make(const QString& family, qreal size, int weight)
{
    QFont font(family);
    font.setPointSizeF(pointsForPixels(size));
    font.setWeight(QFont::Weight(weight));
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QFont Typography::font(qreal size, int weight) { return make(defaultFamily(), size, weight); }
QFont Typography::rounded(qreal size, int weight) { return make(roundedFamily(), size, weight); }

QFont Typography::tabular(qreal size, int weight, bool rounded)
{
    Q_UNUSED(rounded) // both designs share the one tabular copy
    return make(tabularFamily(), size, weight);
}

QFont Typography::symbol(qreal size)
{
    // A Material glyph fills about 20 of the 24 units of its em; system symbols of a size stand
    // about as tall as the size itself.
    constexpr qreal glyphScale = 1.2;
    QFont font = make(symbolFamily(), size * glyphScale, QFont::Normal);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

bool Typography::install()
{
    static const bool loaded = [] {
        bool ok = true;
        int count = 0;
        QDirIterator files(QString::fromLatin1(fontResources), {"*.otf", "*.ttf"}, QDir::Files);
        while (files.hasNext()) {
            const QString file = files.next();
            if (QFontDatabase::addApplicationFont(file) < 0) {
                qCWarning(lcFonts) << "could not load the bundled font" << file;
                ok = false;
            }
            ++count;
        }
        if (count == 0) {
            qCWarning(lcFonts) << "no bundled fonts in" << fontResources;
            ok = false;
        }
        return ok;
    }();
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setFont(font(13));
    return loaded;
}

} // namespace Sorvanta
