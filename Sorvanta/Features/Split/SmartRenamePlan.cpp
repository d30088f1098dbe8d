#include "Sorvanta/Features/Split/SmartRenamePlan.h"

#include "Sorvanta/Core/TextGraphemes.h"

#include <QSet>
#include <QTimeZone>

#include <unicode/uchar.h>

namespace Sorvanta::Split {

namespace {

// The scalar starting at `index`; an unpaired surrogate comes back as itself.
char32_t scalarAt(QStringView text, qsizetype index)
{
    // `index` must lie inside the text; only the look at the second half of a pair is checked
    // against the end.
    const QChar c = text[index];
    if (c.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(c, text[index + 1]);
    return c.unicode();
}

// Counted in UTF-16 units, so that loops can step by it: "é" as U+00E9 takes 1, an emoji such as
// U+1F600 takes 2.
qsizetype scalarLength(char32_t scalar) { return scalar > 0xFFFF ? 2 : 1; }

// Where the scalar that ends at `end` (> 0) starts.
qsizetype scalarStartBefore(QStringView text, qsizetype end)
{
    return end >= 2 && text[end - 1].isLowSurrogate() && text[end - 2].isHighSurrogate() ? end - 2 : end - 1;
}

// Every mandatory line break: a name is built from one line only, whichever convention the
// text's source used (CR LF, CR alone, the Unicode separators).
bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

bool isWhitespace(char32_t scalar)
{
    // The category also covers the no-break space, so firstLine() turns that into a plain blank as
    // well.
    return scalar == U'\t' || QChar::category(scalar) == QChar::Separator_Space;
}

bool isWhitespaceOrNewline(char32_t scalar)
{
    if (isWhitespace(scalar) || (scalar >= 0x0A && scalar <= 0x0D) || scalar == 0x85)
        return true;
    const auto category = QChar::category(scalar);
    return category == QChar::Separator_Line || category == QChar::Separator_Paragraph;
}

// The Alphabetic property is wider than the letter categories: it also holds for letter numbers
// such as "Ⅳ".
bool isLetter(char32_t scalar) { return u_hasBinaryProperty(UChar32(scalar), UCHAR_ALPHABETIC); }

bool isNumber(char32_t scalar)
{
    // Any numeric type counts, so "½" is a number here just as "7" is.
    return u_getIntPropertyValue(UChar32(scalar), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool isAlphanumeric(char32_t scalar)
{
    switch (QChar::category(scalar)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

bool isPictographic(char32_t scalar) { return u_hasBinaryProperty(UChar32(scalar), UCHAR_EXTENDED_PICTOGRAPHIC); }

// The first scalar of the character that ends at `end`: combining marks (a virama, a variation
// selector) and skin-tone modifiers belong to the scalar before them. None at the start.
std::optional<char32_t> baseBefore(QStringView text, qsizetype end)
{
    while (end > 0) {
        const qsizetype start = scalarStartBefore(text, end);
        const char32_t scalar = scalarAt(text, start);
        const auto category = QChar::category(scalar);
        const bool attached = category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
            || category == QChar::Mark_Enclosing || u_hasBinaryProperty(UChar32(scalar), UCHAR_EMOJI_MODIFIER);
        if (!attached)
            return scalar;
        end = start;
    }
    return std::nullopt;
}

// The zero-width non-joiner and joiner are part of how Persian, Indic and other scripts spell a
// word, and of how emoji such as a family are made: they stay between two letters and between
// two pictographs, and go anywhere else.
bool isWordJoiner(QStringView line, qsizetype at, char32_t scalar)
{
    if (scalar != 0x200C && scalar != 0x200D)
        return false;
    const auto before = baseBefore(line, at);
    if (!before || at + 1 >= line.size())
        return false;
    const char32_t after = scalarAt(line, at + 1);
    return (isLetter(*before) && isLetter(after)) || (isPictographic(*before) && isPictographic(after));
}

// Recognised text is input from anywhere: control characters (but the tab, which counts as a
// blank), format characters (invisible spaces, direction overrides, stray joiners) and unpaired
// surrogates have no place in a file name.
QString withoutInvisibles(QStringView line)
{
    QString out;
    out.reserve(line.size());
    for (qsizetype i = 0; i < line.size();) {
        const char32_t scalar = scalarAt(line, i);
        const qsizetype length = scalarLength(scalar);
        const auto category = QChar::category(scalar);
        const bool unpaired = length == 1 && QChar::isSurrogate(scalar);
        const bool dropped = unpaired || (category == QChar::Other_Format && !isWordJoiner(line, i, scalar))
            || (category == QChar::Other_Control && scalar != U'\t');
        if (!dropped)
            out.append(line.mid(i, length));
        i += length;
    }
    return out;
}

template <typename Predicate>
QString trimmed(const QString& text, Predicate isBlank)
{
    qsizetype begin = 0;
    while (begin < text.size()) {
        const char32_t scalar = scalarAt(text, begin);
        if (!isBlank(scalar))
            break;
        begin += scalarLength(scalar);
    }
    qsizetype end = text.size();
    while (end > begin) {
        const qsizetype start = scalarStartBefore(text, end);
        if (!isBlank(scalarAt(text, start)))
            break;
        end = start;
    }
    return text.mid(begin, end - begin);
}

bool hasFourLetters(const QString& line)
{
    const GraphemeBounds bounds(line);
    int letters = 0;
    // Counts characters, not scalars, and stops at the fourth letter: "Ab1 c" has three and fails,
    // "Ab1 cd" passes.
    for (qsizetype i = 0; i < bounds.count(); ++i)
        if (isLetter(scalarAt(line, bounds.offset(i))) && ++letters > 3)
            return true;
    return false;
}

// The characters of `text`, split at those whose first scalar fails `keep`, the empty pieces
// dropped and the rest joined with `joiner`.
template <typename Predicate>
QString splitAndJoin(const QString& text, Predicate keep, QStringView joiner)
{
    const GraphemeBounds bounds(text);
    QString out;
    QString piece;
    // An empty piece adds nothing, so a run of rejected characters yields one joiner, and none at
    // either end: "(tax), 2024!" split at non-alphanumerics and joined with "-" gives "tax-2024".
    auto flush = [&] {
        if (piece.isEmpty())
            return;
        if (!out.isEmpty())
            out.append(joiner);
        out.append(piece);
        piece.clear();
    };
    for (qsizetype i = 0; i < bounds.count(); ++i) {
        const qsizetype at = bounds.offset(i);
        if (keep(scalarAt(text, at)))
            piece.append(QStringView(text).mid(at, bounds.offset(i + 1) - at));
        else
            flush();
    }
    flush();
    return out;
}

qsizetype utf8Bytes(QStringView text)
{
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size();) {
        const char32_t scalar = scalarAt(text, i);
        bytes += scalar < 0x80 ? 1 : scalar < 0x800 ? 2 : scalar < 0x10000 ? 3 : 4;
        i += scalarLength(scalar);
    }
    return bytes;
}

// The longest run of whole characters from the start of `base` that fits `budget` bytes, with no
// blank or dash left dangling at the cut; none when not even one character fits.
std::optional<QString> fitted(const QString& base, qsizetype budget)
{
    // A base that fits is returned untouched; the trimming below applies only after a cut. A
    // negative budget, left by a very long extension, fits nothing and ends in none.
    if (utf8Bytes(base) <= budget)
        return base;
    const GraphemeBounds bounds(base);
    qsizetype used = 0;
    qsizetype end = 0;
    for (qsizetype i = 0; i < bounds.count(); ++i) {
        const qsizetype next = bounds.offset(i + 1);
        used += utf8Bytes(QStringView(base).mid(end, next - end));
        // The character that goes over the budget is left out whole. With 6 bytes, "Tax — 2024"
        // stops before the three-byte dash at "Tax ", which is then trimmed to "Tax".
        if (used > budget)
            break;
        end = next;
    }
    QString stem = trimmed(base.left(end), [](char32_t s) { return isWhitespace(s) || s == U'-'; });
    if (stem.isEmpty())
        return std::nullopt;
    return stem;
}

// A name part from the file's date: its calendar day in UTC, the same wherever the user is.
std::optional<QString> datePart(const FileItem& file)
{
    const OptionalDate& date = file.added() ? file.added() : file.modified();
    if (!date || !date->isValid())
        return std::nullopt;
    return date->toTimeZone(QTimeZone::utc()).date().toString(Qt::ISODate);
}

// "Report.pdf" and "report.pdf" share a key, as do the composed and decomposed spellings of "é".
QString claimKey(const QString& name) { return name.toLower().normalized(QString::NormalizationForm_C); }

bool isUsableStem(const QString& stem)
{
    return !stem.isEmpty() && stem != u"." && stem != u".." && !stem.contains(u'/') && !stem.contains(QChar(0));
}

} // namespace

std::optional<QString> firstLine(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    const QString& whole = *text;
    QString line;
    bool found = false;
    for (qsizetype begin = 0; begin < whole.size() && !found;) {
        qsizetype end = begin;
        while (end < whole.size() && !isLineBreak(whole[end]))
            ++end;
        // CR LF leaves an empty stretch between its two characters, which is passed over here.
        if (end > begin) {
            // Cleaned before the letters are counted, so the line that is tested is the line that
            // is used.
            line = trimmed(withoutInvisibles(QStringView(whole).mid(begin, end - begin)), isWhitespaceOrNewline);
            found = hasFourLetters(line);
        }
        begin = end + 1;
    }
    if (!found)
        return std::nullopt;

    // Drops leading bullets and punctuation: "* 12. Invoice" becomes "12. Invoice". The line holds
    // four letters, so a starting point is always found.
    const GraphemeBounds bounds(line);
    for (qsizetype i = 0; i < bounds.count(); ++i) {
        const char32_t first = scalarAt(line, bounds.offset(i));
        if (isLetter(first) || isNumber(first)) {
            line = line.mid(bounds.offset(i));
            break;
        }
    }
    // The colon becomes a blank before blanks are collapsed, so that it leaves no double one: "Re:
    // Q1/Q2" turns into "Re  Q1-Q2" and then "Re Q1-Q2".
    line.replace(u'/', u'-');
    line.replace(u':', u' ');
    line = splitAndJoin(line, [](char32_t s) { return !isWhitespace(s); }, u" ");

    // The replacements have moved the offsets, so the bounds are taken afresh. The cut can fall
    // right after a blank, hence the trim that follows it.
    const GraphemeBounds kept(line);
    if (kept.count() > 50)
        line.truncate(kept.offset(50));
    line = trimmed(line, isWhitespace);
    if (line.isEmpty())
        return std::nullopt;
    return line;
}

QList<RenameRow> makePlan(const QList<FileItem>& files, const RenameOptions& options,
                          const QHash<FileUrl, QString>& texts)
{
    QList<RenameRow> rows;
    rows.reserve(files.size());
    QSet<QString> claimed;
    for (const FileItem& file : files) {
        const QString current = file.url().fileName();
        const QString extension = file.url().pathExtension();
        QStringList parts;
        bool textFound = true;
        if (options.useText) {
            const auto it = texts.constFind(file.url());
            const auto line = firstLine(it == texts.constEnd() ? std::nullopt : std::optional<QString>(*it));
            if (line)
                parts.append(*line);
            else
                textFound = false;
        }
        if (options.useDate)
            if (const auto date = datePart(file))
                parts.append(*date);
        if (!textFound || parts.isEmpty()) {
            rows.append({file, current, textFound ? std::nullopt : std::optional<QString>(kNoTextNote.toString())});
            continue;
        }

        QString base = parts.join(u" \u2014 ");
        if (options.dashed)
            base = splitAndJoin(base.toLower(), isAlphanumeric, u"-");

        const qsizetype extensionBytes = extension.isEmpty() ? 0 : 1 + utf8Bytes(extension);
        std::optional<QString> note;
        std::optional<QString> candidate;
        for (int n = 1;; ++n) {
            const QString number = n == 1 ? QString() : QStringLiteral(" (%1)").arg(n);
            const auto stem = fitted(base, kMaxNameBytes - kFolderClashRoom - extensionBytes - utf8Bytes(number));
            if (!stem || !isUsableStem(*stem)) {
                candidate.reset();
                break;
            }
            candidate = *stem + number + (extension.isEmpty() ? QString() : u'.' + extension);
            if (!claimed.contains(claimKey(*candidate)))
                break;
            note = kSameNameNote.toString();
        }
        // A name with no room left beside its extension keeps the file as it is.
        if (!candidate) {
            rows.append({file, current, std::nullopt});
            continue;
        }
        claimed.insert(claimKey(*candidate));
        rows.append({file, *candidate, note});
    }
    return rows;
}

bool changesName(const RenameRow& row)
{
    return row.newName.normalized(QString::NormalizationForm_C)
        != row.file.url().fileName().normalized(QString::NormalizationForm_C);
}

} // namespace Sorvanta::Split
