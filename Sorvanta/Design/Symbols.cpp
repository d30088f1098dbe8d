/*
 * Translates symbol names into single characters of an icon font through one static hash. Both the
 * optional lookup and the string form read that hash; the string form adds a warning for names it
 * does not hold. The text returned shows the intended icon only when drawn in that font, since the
 * code points lie in the private use area.
 */
#include "Sorvanta/Design/Symbols.h"

#include <QHash>
#include <QLoggingCategory>

namespace Sorvanta {

namespace {

Q_LOGGING_CATEGORY(lcSymbols, "sorvanta.symbols")

// System symbol name → code point of the Material Icons font (the icon named in the comment).
const QHash<QString, char16_t>& table()
{
    // Built on the first call and then shared. Each code point fits one 16-bit unit; one above
    // 0xffff would need a surrogate pair, which lookup's single QChar cannot carry. Two names may
    // share a glyph, as "folder" and "folder.fill" do, but a repeated name would keep just its
    // last entry.
    static const QHash<QString, char16_t> symbols{
        {QStringLiteral("app"), 0xe5c3},                          // apps
        {QStringLiteral("arrow.clockwise"), 0xe5d5},              // refresh
        {QStringLiteral("arrow.left"), 0xe5c4},                   // arrow_back
        {QStringLiteral("arrow.left.arrow.right"), 0xe8d4},       // swap_horiz
        {QStringLiteral("arrow.right"), 0xe5c8},                  // arrow_forward
        {QStringLiteral("arrow.right.doc.on.clipboard"), 0xe675}, // drive_file_move
        {QStringLiteral("arrow.uturn.backward"), 0xe166},         // undo
        {QStringLiteral("camera.viewfinder"), 0xe3b5},            // center_focus_weak
        {QStringLiteral("checkmark"), 0xe5ca},                    // check
        {QStringLiteral("checkmark.circle.fill"), 0xe86c},        // check_circle
        {QStringLiteral("chevron.left"), 0xe5cb},                 // chevron_left
        {QStringLiteral("clock"), 0xe8b5},                        // schedule
        {QStringLiteral("clock.arrow.circlepath"), 0xe889},       // history
        {QStringLiteral("doc.on.doc"), 0xe14d},                   // content_copy
        {QStringLiteral("externaldrive"), 0xe1db},                // storage
        {QStringLiteral("externaldrive.fill.badge.exclamationmark"), 0xe610}, // disc_full
        {QStringLiteral("folder"), 0xe2c7},                       // folder
        {QStringLiteral("folder.fill"), 0xe2c7},                  // folder
        {QStringLiteral("gearshape"), 0xe8b8},                    // settings
        {QStringLiteral("house"), 0xe88a},                        // home
        {QStringLiteral("magnifyingglass"), 0xe8b6},              // search
        {QStringLiteral("pencil"), 0xe3c9},                       // edit
        {QStringLiteral("plus"), 0xe145},                         // add
        {QStringLiteral("rectangle.split.2x1"), 0xe949},          // vertical_split
        {QStringLiteral("sparkles"), 0xe65f},                     // auto_awesome
        {QStringLiteral("square.on.square"), 0xe3e0},             // filter_none
        {QStringLiteral("trash"), 0xe92e},                        // delete_outline
        {QStringLiteral("xmark"), 0xe5cd},                        // close
    };
    return symbols;
}

} // namespace

QStringList Symbols::names()
{
    QStringList out = table().keys();
    // A hash gives its keys in no dependable order, so sorting makes the list the same on every
    // run.
    out.sort();
    return out;
}

std::optional<QChar> Symbols::lookup(const QString& name)
{
    const auto it = table().constFind(name);
    // Absence is reported apart from any character, so callers can choose their own fallback.
    // Names must match exactly, including case and dots.
    if (it == table().constEnd())
        return std::nullopt;
    return QChar(it.value());
}

QString Symbols::glyph(const QString& name)
{
    if (const auto found = lookup(name))
        return QString(*found);
    // An empty name passes quietly as a request for no icon. An unknown one returns the same empty
    // string, but logs a warning on each call.
    if (!name.isEmpty())
        qCWarning(lcSymbols).noquote() << "no glyph for the symbol name" << name;
    return {};
}

} // namespace Sorvanta
