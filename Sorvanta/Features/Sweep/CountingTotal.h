#pragma once

#include <QObject>
#include <QString>
#include <QVariantAnimation>

namespace Sorvanta::Sweep {

// The header's total of all piles as text. A larger total counts up to its new value, formatted
// anew on every frame of the animation; a smaller one shows at once, so the figure never counts
// down. The count stays a 64-bit integer throughout: only its text leaves C++.
class CountingTotal : public QObject {
    Q_OBJECT

public:
    explicit CountingTotal(QObject* parent = nullptr);

    // Shows `bytes`, counting up from the figure shown last when it is larger.
    void show(qint64 bytes);
    // Shows `bytes` without counting (a screen that opens over piles it has not seen change).
    void jumpTo(qint64 bytes);
    // Shows "…" (a scan runs); the next `show` counts up from the figure shown before.
    void showPending();

    const QString& text() const { return m_text; }
    qint64 shownBytes() const { return m_shown; }
    // The count-up's clock; tests move it by hand.
    QVariantAnimation& animation() { return m_animation; }

signals:
    void textChanged();

private:
    void setShown(qint64 bytes);
    void setText(const QString& text);

    QVariantAnimation m_animation;
    qint64 m_from = 0;
    qint64 m_to = 0;
    qint64 m_shown = 0;
    bool m_pending = false;
    QString m_text;
};

} // namespace Sorvanta::Sweep
