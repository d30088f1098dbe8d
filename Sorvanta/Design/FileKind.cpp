/*
 * Turns a file extension into its badge text and page colour by searching a static table row by
 * row. A matching row supplies either a fixed label or a length to cut from the extension itself.
 * Extensions outside the table, and an empty one, fall through to grey defaults at the end.
 */
#include "Sorvanta/Design/FileKind.h"

#include "Sorvanta/Core/TextGraphemes.h"

#include <array>

namespace Sorvanta {

namespace {

constexpr QRgb red = qRgb(229, 48, 43);
constexpr QRgb blue = qRgb(47, 123, 246);
constexpr QRgb purple = qRgb(123, 77, 255);
constexpr QRgb orange = qRgb(255, 122, 26);
constexpr QRgb violet = qRgb(155, 81, 224);
constexpr QRgb grey = qRgb(142, 142, 147);
constexpr QRgb green = qRgb(22, 180, 126);
constexpr QRgb darkGrey = qRgb(72, 72, 74);

struct KindRow {
    std::initializer_list<const char*> exts;
    const char* fixedLabel; // else the first `characters` of the extension, upper-cased
    int characters;
    QRgb color;
};

const std::array<KindRow, 10>& kindTable()
{
    // The extension lists do not own their elements; these live as long as the table because the
    // rows are initialised in place inside a static.
    static const std::array<KindRow, 10> table{{
        {{"pdf"}, "PDF", 0, red},
        {{"png", "jpg", "jpeg", "heic", "gif", "webp", "tiff", "bmp"}, nullptr, 4, blue},
        {{"mov", "mp4", "m4v", "avi", "mkv", "webm"}, nullptr, 3, purple},
        {{"mp3", "wav", "m4a", "aif", "aiff", "flac"}, nullptr, 3, orange},
        {{"zip", "rar", "7z", "xip", "tar", "gz", "tgz"}, nullptr, 3, violet},
        {{"dmg", "pkg", "mpkg", "iso"}, nullptr, 3, grey},
        {{"xls", "xlsx", "csv", "numbers"}, "XLS", 0, green},
        {{"doc", "docx", "pages", "key", "ppt", "pptx", "rtf"}, nullptr, 3, blue},
        {{"md", "txt", "json", "swift", "js", "html", "css"}, nullptr, 3, darkGrey},
        {{"app"}, "APP", 0, green},
    }};
    return table;
}

// The first `count` user-perceived characters, upper-cased.
QString leadingCharacters(const QString& text, qsizetype count)
{
    // The cut is capped at the text's own length, so "gz" with a count of 3 gives "GZ".
    // Upper-casing comes after the cut and may lengthen the label, as "ß" becomes "SS".
    const GraphemeBounds bounds(text);
    return text.left(bounds.offset(std::min(count, bounds.count()))).toUpper();
}

} // namespace

FileKind FileKind::of(const QString& ext)
{
    const QString lower = ext.toLower();
    // The first matching row wins: "XLSX" is lowered, found in the green row and labelled "XLS",
    // while "html" is cut to "HTM".
    for (const KindRow& row : kindTable()) {
        for (const char* known : row.exts) {
            if (lower == QLatin1String(known))
                return FileKind{row.fixedLabel ? QString::fromLatin1(row.fixedLabel)
                                               : leadingCharacters(lower, row.characters),
                                QColor(row.color)};
        }
    }
    // Tested before the general fallback, which would give an empty extension a blank badge.
    if (lower.isEmpty())
        return FileKind{QStringLiteral("FILE"), QColor(grey)};
    return FileKind{leadingCharacters(lower, 3), QColor(grey)};
}

} // namespace Sorvanta
