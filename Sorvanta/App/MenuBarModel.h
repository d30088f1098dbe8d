#pragma once

#include "Sorvanta/Core/Models.h"

#include <QAbstractListModel>
#include <QColor>
#include <QObject>
#include <QString>

#include <functional>

namespace Sorvanta {
class AppStore;
}

namespace Sorvanta::App {

// The largest cleanup piles, one row each: badge, title, badge colour and size text.
class TopPileListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { BadgeRole = Qt::UserRole + 1, TitleRole, BadgeColorRole, SizeRole };

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    struct Row {
        PileKind kind;
        qint64 bytes;
        friend bool operator==(const Row&, const Row&) = default;
    };
    void setRows(const QList<Row>& rows);
    const QList<Row>& rows() const { return m_rows; }

private:
    QList<Row> m_rows;
};

// What the tray icon and its panel show: the free space with its low-space warning, the disk
// bar, the sweep total and the three largest piles; and what the panel's rows do.
class MenuBarModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool lowSpace READ lowSpace NOTIFY changed)
    Q_PROPERTY(QString driveSymbol READ driveSymbol NOTIFY changed)
    Q_PROPERTY(QString labelText READ labelText NOTIFY changed)
    Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
    Q_PROPERTY(QString freeText READ freeText NOTIFY changed)
    Q_PROPERTY(QColor freeColor READ freeColor NOTIFY changed)
    Q_PROPERTY(double usedFraction READ usedFraction NOTIFY changed)
    Q_PROPERTY(QColor barColor READ barColor NOTIFY changed)
    Q_PROPERTY(QString sweepText READ sweepText NOTIFY changed)
    Q_PROPERTY(QString reviewKind READ reviewKind NOTIFY changed)
    Q_PROPERTY(QString warningText READ warningText CONSTANT)
    Q_PROPERTY(Sorvanta::App::TopPileListModel* topPiles READ topPiles CONSTANT)

public:
    explicit MenuBarModel(AppStore& store, QObject* parent = nullptr);

    bool lowSpace() const { return isLowSpace(freeBytes()); }
    QString driveSymbol() const;
    // The free size with thin spaces, as the tray icon's tooltip.
    QString labelText() const;
    QString totalText() const;
    QString freeText() const;
    QColor freeColor() const;
    double usedFraction() const;
    QColor barColor() const;
    QString sweepText() const;
    QString reviewKind() const { return lowSpace() ? QStringLiteral("danger") : QStringLiteral("dark"); }
    QString warningText() const;
    TopPileListModel* topPiles() const { return m_topPiles; }

    // Opens the pile (the duplicates screen for copies, else sweep with that pile).
    Q_INVOKABLE void openPile(int row);
    Q_INVOKABLE void reviewInSweep();
    Q_INVOKABLE void scanAgain();

    // Low below ten decimal gigabytes free; an unknown figure (0 or less) is not low.
    static bool isLowSpace(qint64 freeBytes);
    // At most three piles holding bytes, largest first; equal totals keep pile order.
    static QList<TopPileListModel::Row> topPiles(const std::function<qint64(PileKind)>& bytes);

signals:
    void changed();
    // A row wants the main window shown and the app brought forward.
    void openMainWindowRequested();

private:
    qint64 freeBytes() const;
    void refreshPiles();

    AppStore& m_store;
    TopPileListModel* m_topPiles;
};

} // namespace Sorvanta::App
