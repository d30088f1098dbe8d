/*
 * Turns a byte total into display text that counts upwards. One 0-to-1 animation drives each
 * count: every frame maps its eased progress onto the range from m_from to m_to and passes through
 * setShown and setText, which signals only real text changes.
 */
#include "Sorvanta/Features/Sweep/CountingTotal.h"

#include "Sorvanta/Design/Fmt.h"

#include <QEasingCurve>

#include <cmath>
#include <utility>

namespace Sorvanta::Sweep {

namespace {
constexpr int countUpMilliseconds = 600;
}

CountingTotal::CountingTotal(QObject* parent)
    : QObject(parent), m_text(Fmt::bytes(0))
{
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_animation.setDuration(countUpMilliseconds);
    m_animation.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        // Counting from 100 to 300 bytes, t = 0.5 gives a step of 100 and shows 200.
        const double t = value.toDouble();
        // The step is at most the difference of two byte counts, so a double carries it well
        // enough for a moving figure; the last frame lands exactly on the target.
        const qint64 step = t >= 1 ? m_to - m_from : qint64(std::llround(double(m_to - m_from) * t));
        setShown(m_from + step);
    });
}

void CountingTotal::show(qint64 bytes)
{
    const bool wasPending = std::exchange(m_pending, false);
    if (bytes > m_shown) {
        // A repeated target leaves the running count alone, while a new one restarts from the
        // figure on screen: at 400 of 1000, show(2000) counts from 400 to 2000.
        if (!wasPending && m_animation.state() == QAbstractAnimation::Running && bytes == m_to)
            return;
        m_animation.stop();
        m_from = m_shown;
        m_to = bytes;
        setText(Fmt::bytes(m_shown));
        m_animation.start();
        return;
    }
    jumpTo(bytes);
}

void CountingTotal::jumpTo(qint64 bytes)
{
    m_animation.stop();
    m_pending = false;
    // With both ends equal, any later frame yields a step of 0.
    m_from = m_to = bytes;
    setShown(bytes);
}

void CountingTotal::showPending()
{
    m_animation.stop();
    m_pending = true;
    setText(QStringLiteral("…"));
}

void CountingTotal::setShown(qint64 bytes)
{
    m_shown = bytes;
    if (!m_pending)
        setText(Fmt::bytes(bytes));
}

void CountingTotal::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
}

} // namespace Sorvanta::Sweep
