#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QHash>
#include <QString>

namespace Sorvanta::App {

// The onboarding screen's three folders and the answer of each one's access test. A folder is
// tested only when asked, on a background thread; its answer comes back on the GUI thread and
// replaces an earlier one. Answers live as long as this object and are never stored.
class FolderAccessModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(bool allAnswered READ allAnswered NOTIFY answersChanged)
    Q_PROPERTY(QString continueTitle READ continueTitle NOTIFY answersChanged)

public:
    enum Role { NameRole = Qt::UserRole + 1, ColorRole, NoteRole, StatusRole /* "notAsked", "allowed", "refused" */ };
    // What the row's control shows.
    enum Status { NotAsked, Allowed, Refused };
    Q_ENUM(Status)

    struct Folder {
        QString name;
        QColor color;
        QString note;
    };
    static const QList<Folder>& folders();

    explicit FolderAccessModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Starts the access test of the folder of that name below the home folder; returns at once.
    Q_INVOKABLE void ask(const QString& name);
    // Opens the place where folder access is decided: the home folder in the file manager.
    Q_INVOKABLE void openPrivacySettings() const;

    bool allAnswered() const;
    QString continueTitle() const;
    Status status(const QString& name) const;
    static QString statusName(Status status);
    // The refusal hint for a refused folder, else the fallback (the folder's note).
    QString note(const QString& name, const QString& fallback) const;

signals:
    void answersChanged();

private:
    void answer(const QString& name, bool allowed);

    QHash<QString, bool> m_status;
};

} // namespace Sorvanta::App
