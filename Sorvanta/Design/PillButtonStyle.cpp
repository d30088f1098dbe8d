/*
 * Maps each pill kind to its name, fill and label colour, taking most colours from the shared
 * palette. The typed functions hold the rules; the ones taking a string resolve the name first and
 * then call them. Name lookup walks the same list that QML receives, so both agree on which kinds
 * exist.
 */
#include "Sorvanta/Design/PillButtonStyle.h"

#include "Sorvanta/Design/Palette.h"

#include <QLoggingCategory>

namespace Sorvanta {

namespace {

Q_LOGGING_CATEGORY(lcPill, "sorvanta.pill")

PillButtonStyle::Kind kindOrSoft(const QString& name)
{
    // A mistyped name in QML still draws a usable pill and leaves a warning in the log.
    if (const auto kind = PillButtonStyle::kindNamed(name))
        return *kind;
    qCWarning(lcPill).noquote() << "no pill kind named" << name;
    return PillButtonStyle::Kind::soft;
}

} // namespace

const std::array<PillButtonStyle::Kind, 6>& PillButtonStyle::allKinds()
{
    // A new kind must be added here as well as to the enum, with the array size raised; otherwise
    // its name is not found and it draws as soft.
    static const std::array<Kind, 6> kinds{Kind::soft, Kind::card, Kind::dark,
                                           Kind::accent, Kind::danger, Kind::green};
    return kinds;
}

QString PillButtonStyle::name(Kind kind)
{
    switch (kind) {
    case Kind::soft: return QStringLiteral("soft");
    case Kind::card: return QStringLiteral("card");
    case Kind::dark: return QStringLiteral("dark");
    case Kind::accent: return QStringLiteral("accent");
    case Kind::danger: return QStringLiteral("danger");
    case Kind::green: return QStringLiteral("green");
    }
    // Reached only by a value outside the enum, which gets an empty name.
    return {};
}

std::optional<PillButtonStyle::Kind> PillButtonStyle::kindNamed(const QString& name)
{
    // The match is exact and case-sensitive: "Dark" finds nothing.
    for (Kind kind : allKinds())
        if (PillButtonStyle::name(kind) == name)
            return kind;
    return std::nullopt;
}

QColor PillButtonStyle::fill(Kind kind)
{
    switch (kind) {
    case Kind::soft: return SV::soft();
    case Kind::card: return SV::card();
    case Kind::dark: return SV::ink();
    case Kind::accent: return SV::accent();
    case Kind::danger: return SV::red();
    case Kind::green: return SV::greenButton();
    }
    return SV::soft();
}

QColor PillButtonStyle::labelColor(Kind kind)
{
    // The two light fills take dark text; the other four take white.
    return kind == Kind::soft || kind == Kind::card ? SV::ink() : QColor(Qt::white);
}

QStringList PillButtonStyle::kinds()
{
    QStringList out;
    for (Kind kind : allKinds())
        out << name(kind);
    return out;
}

QColor PillButtonStyle::fill(const QString& kind) { return fill(kindOrSoft(kind)); }
QColor PillButtonStyle::labelColor(const QString& kind) { return labelColor(kindOrSoft(kind)); }

qreal PillButtonStyle::opacity(bool pressed, bool enabled)
{
    // Disabled is tested first, so a pill that is both pressed and disabled gets 0.4.
    if (!enabled)
        return 0.4;
    return pressed ? 0.75 : 1.0;
}

} // namespace Sorvanta
