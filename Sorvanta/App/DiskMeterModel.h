#pragma once

#include <QColor>
#include <QObject>
#include <QString>

namespace Sorvanta {
class AppStore;
}

namespace Sorvanta::App {

// The disk card at the foot of the sidebar: the root volume's figures and the bar.
class DiskMeterModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
    Q_PROPERTY(QString freeText READ freeText NOTIFY changed)
    Q_PROPERTY(double usedFraction READ usedFraction NOTIFY changed)
    Q_PROPERTY(bool nearlyFull READ nearlyFull NOTIFY changed)
    Q_PROPERTY(QColor barColor READ barColor NOTIFY changed)

public:
    explicit DiskMeterModel(AppStore& store, QObject* parent = nullptr);

    QString totalText() const;
    QString freeText() const; // "<size> free"
    double usedFraction() const { return usedFraction(m_store); }
    bool nearlyFull() const { return nearlyFull(usedFraction()); }
    // Orange past nine tenths used, else the ink colour.
    QColor barColor() const;

    // 1 − free ÷ total in doubles; 0 while the total is unknown (below 1).
    static double usedFraction(qint64 freeBytes, qint64 totalBytes);
    static double usedFraction(const AppStore& store);
    // Strictly more than nine tenths used.
    static bool nearlyFull(double usedFraction) { return usedFraction > 0.9; }

signals:
    void changed();

private:
    AppStore& m_store;
};

} // namespace Sorvanta::App
