#include "Sorvanta/Features/Sweep/MiddleElidedLine.h"

#include "Sorvanta/Core/TextGraphemes.h"

#include <QFontMetricsF>

namespace Sorvanta::Sweep {

namespace {

const QString separator = QStringLiteral(" — ");
const QString ellipsis = QStringLiteral("…");

// The two styled parts left when the characters [headEnd, tailStart) of the line are replaced
// by an ellipsis; `boundary` is where the name ends. The ellipsis takes the style of the text
// where the cut begins.
MiddleElidedLine::Parts cut(const QString& line, qsizetype boundary, qsizetype headEnd, qsizetype tailStart)
{
    MiddleElidedLine::Parts parts;
    parts.elided = true;
    if (headEnd < boundary) {
        parts.name = line.left(headEnd) + ellipsis;
        if (tailStart < boundary) {
            parts.name += line.mid(tailStart, boundary - tailStart);
            parts.reason = line.mid(boundary);
        } else {
            parts.reason = line.mid(tailStart);
        }
    } else {
        parts.name = line.left(boundary);
        parts.reason = line.mid(boundary, headEnd - boundary) + ellipsis + line.mid(tailStart);
    }
    return parts;
}

} // namespace

MiddleElidedLine::MiddleElidedLine(QObject* parent) : QObject(parent)
{
    m_nameFont.setBold(true);
}

MiddleElidedLine::Parts MiddleElidedLine::elide(const QString& name, const QString& reason,
    const QFont& nameFont, const QFont& reasonFont, qreal width)
{
    const QFontMetricsF nameMetrics(nameFont);
    const QFontMetricsF reasonMetrics(reasonFont);
    const auto widthOf = [&](const Parts& parts) {
        return nameMetrics.horizontalAdvance(parts.name) + reasonMetrics.horizontalAdvance(parts.reason);
    };
    const Parts whole{name, separator + reason, false};
    if (widthOf(whole) <= width)
        return whole;

    const QString line = whole.name + whole.reason;
    const GraphemeBounds bounds(line);
    const qsizetype count = bounds.count();
    // Keeps `kept` characters: the larger half before the ellipsis, the rest after it.
    const auto keeping = [&](qsizetype kept) {
        const qsizetype head = (kept + 1) / 2;
        const qsizetype tail = kept / 2;
        return cut(line, name.size(), bounds.offset(head), bounds.offset(count - tail));
    };
    // Wider with every character kept, so the longest form that fits is found by bisection.
    qsizetype low = 0;
    qsizetype high = count - 1;
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (widthOf(keeping(mid)) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    return keeping(low);
}

template <typename T>
void MiddleElidedLine::setInput(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    emit inputChanged();
    update();
}

void MiddleElidedLine::setName(const QString& name) { setInput(m_name, name); }
void MiddleElidedLine::setReason(const QString& reason) { setInput(m_reason, reason); }
void MiddleElidedLine::setNameFont(const QFont& font) { setInput(m_nameFont, font); }
void MiddleElidedLine::setReasonFont(const QFont& font) { setInput(m_reasonFont, font); }
void MiddleElidedLine::setAvailableWidth(qreal width) { setInput(m_width, width); }

void MiddleElidedLine::update()
{
    Parts parts = elide(m_name, m_reason, m_nameFont, m_reasonFont, m_width);
    if (parts == m_parts)
        return;
    m_parts = std::move(parts);
    emit outputChanged();
}

} // namespace Sorvanta::Sweep
