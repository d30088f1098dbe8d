#pragma once

#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Features/Split/Pane.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace Sorvanta::Split {

// What one side of the mover shows above and around its list, and what its controls do: going
// up, the folder menu and the folder chooser, double-clicks, the row menu, drags out and drops
// in. Moves and copies go through the store; everything else changes only the pane.
class PaneViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the mover screen")
    Q_PROPERTY(Sorvanta::Split::Pane* pane READ pane CONSTANT)
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)
    Q_PROPERTY(QString folderName READ folderName NOTIFY textsChanged)
    Q_PROPERTY(QString infoLine READ infoLine NOTIFY textsChanged)
    Q_PROPERTY(QString moveToLabel READ moveToLabel NOTIFY textsChanged)
    Q_PROPERTY(QString copyToLabel READ copyToLabel NOTIFY textsChanged)
    Q_PROPERTY(QStringList folderMenu READ folderMenu CONSTANT)

public:
    PaneViewModel(Pane* pane, Pane* other, QObject* parent = nullptr);

    void setStore(AppStore* store) { m_store = store; }
    Pane* pane() const { return m_pane; }
    bool active() const { return m_active; }
    void setActive(bool active);

    QString folderName() const;
    QString infoLine() const;
    QString moveToLabel() const;
    QString copyToLabel() const;
    // The folder menu's items above its divider; "Choose…" follows it.
    static QStringList folderMenu();

    // The URLs a row's menu and drag act on: the whole selection when the row is part of it,
    // else the row alone.
    QList<FileUrl> targets(int row) const;
    // The drag payload of a row as text/uri-list: its targets, one URL a line.
    Q_INVOKABLE QString uriList(int row) const;
    Q_INVOKABLE QVariantList dragUrls(int row) const;

    // A click on the card, and every change of the pane's selection to a non-empty one.
    Q_INVOKABLE void activate();
    Q_INVOKABLE void goUp();
    // A folder menu item by its label.
    Q_INVOKABLE void goTo(const QString& name);
    // The folder chooser's answer; an empty URL (cancelled) changes nothing.
    Q_INVOKABLE void choose(const QUrl& folder);
    // A double-click: enters a listed folder, opens anything else with its default application.
    Q_INVOKABLE void openRow(int row);
    Q_INVOKABLE void moveTo(int row);
    Q_INVOKABLE void copyTo(int row);

    // Whether a hovering payload is one this list takes: local files only.
    Q_INVOKABLE static bool accepts(const QList<QUrl>& urls);
    // A drop on the list: moves the files into this pane's folder, or copies them when `copy`;
    // refused (false, nothing done) unless every URL is a local file.
    Q_INVOKABLE bool drop(const QList<QUrl>& urls, bool copy);
    // A drop as it lands: Ctrl held at this moment copies.
    Q_INVOKABLE bool dropHere(const QList<QUrl>& urls);

signals:
    void activeChanged();
    void textsChanged();
    void activated();

private:
    void show(const FileUrl& folder);
    void transfer(const QList<FileUrl>& urls, const FileUrl& folder, bool copy);
    // Every dropped URL as a file here, or none when any of them is not one.
    static QList<FileUrl> localFiles(const QList<QUrl>& urls);

    Pane* m_pane;
    Pane* m_other;
    QPointer<AppStore> m_store;
    bool m_active = false;
};

} // namespace Sorvanta::Split
