/*
 * Places the folder's cards by pairing each colour with a fixed position by index, and works out
 * the grey form of a colour for the dimmed state. The QML form converts its list and then goes
 * through the typed one.
 */
#include "Sorvanta/Design/FrostedFolderLayout.h"

#include <QVariantMap>

#include <array>

namespace Sorvanta {

QList<FrostedFolderLayout::Card> FrostedFolderLayout::cardsFor(const QList<QColor>& colors)
{
    struct Place {
        qreal x, y, rotation;
    };
    static constexpr std::array<Place, 3> places{{{18, 8, -9}, {44, 2, -2}, {70, 6, 7}}};
    QList<Card> out;
    // The shorter of the two lists ends the loop, so two colours give two cards and five give
    // three.
    for (qsizetype i = 0; i < colors.size() && i < qsizetype(places.size()); ++i)
        out.append({colors[i], places[size_t(i)].x, places[size_t(i)].y, places[size_t(i)].rotation});
    return out;
}

QVariantList FrostedFolderLayout::cards(const QVariantList& colors)
{
    QList<QColor> list;
    // A value that is no colour becomes an invalid QColor but keeps its slot, so later cards do
    // not shift.
    for (const QVariant& value : colors)
        list.append(value.value<QColor>());
    QVariantList out;
    for (const Card& card : cardsFor(list))
        out.append(QVariantMap{{"color", card.color}, {"x", card.x}, {"y", card.y}, {"rotation", card.rotation}});
    return out;
}

QColor FrostedFolderLayout::tone(const QColor& color, bool dimmed)
{
    if (!dimmed)
        return color;
    // The luminance weights of sRGB (Rec. 709), applied to the encoded components as a
    // saturation matrix does.
    const float grey = 0.2126f * color.redF() + 0.7152f * color.greenF() + 0.0722f * color.blueF();
    QColor out = QColor::fromRgbF(grey, grey, grey);
    // fromRgbF made the grey opaque, so the opacity is copied over.
    out.setAlphaF(color.alphaF());
    return out;
}

} // namespace Sorvanta
