/*
 * Lists a fixed table of three folders and records, by folder name, whether a listing test
 * succeeded. ask() runs the test on the global thread pool and posts the result to answer(), which
 * stores it in m_status and signals both the row and the overall state. The status, the refusal
 * hint, allAnswered() and continueTitle() are all derived from that map.
 */
#include "Sorvanta/App/FolderAccessModel.h"

#include "Sorvanta/Platform/FolderAccess.h"
#include "Sorvanta/Platform/UserFolders.h"

#include <QDesktopServices>
#include <QPointer>
#include <QThreadPool>

namespace Sorvanta::App {

// A name here is the row's title, its key in m_status and the label QML passes to ask(), so
// changing one changes all of these uses.
const QList<FolderAccessModel::Folder>& FolderAccessModel::folders()
{
    static const QList<Folder> table{
        {QStringLiteral("Desktop"), QColor(47, 123, 246), QStringLiteral("Screenshots and things you saved for later")},
        {QStringLiteral("Documents"), QColor(229, 48, 43), QStringLiteral("Big files and copies")},
        {QStringLiteral("Downloads"), QColor(155, 81, 224), QStringLiteral("Old installers and forgotten downloads")},
    };
    return table;
}

FolderAccessModel::FolderAccessModel(QObject* parent) : QAbstractListModel(parent) {}

int FolderAccessModel::rowCount(const QModelIndex& parent) const
{
    // A flat list has no children, so a valid parent gives 0.
    return parent.isValid() ? 0 : int(folders().size());
}

QVariant FolderAccessModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Folder& folder = folders().at(index.row());
    switch (role) {
    case NameRole:
    case Qt::DisplayRole:
        return folder.name;
    case ColorRole:
        return folder.color;
    case NoteRole:
        return note(folder.name, folder.note);
    case StatusRole:
        return statusName(status(folder.name));
    default:
        return {};
    }
}

QHash<int, QByteArray> FolderAccessModel::roleNames() const
{
    return {{NameRole, "name"}, {ColorRole, "folderColor"}, {NoteRole, "note"}, {StatusRole, "status"}};
}

void FolderAccessModel::ask(const QString& name)
{
    // The folder the scan reads under that label (the XDG folder, else the name below home).
    const QString path = Platform::userFolder(name).path();
    // Without a path no test runs, so the folder keeps its earlier status and no signal is sent.
    if (path.isEmpty())
        return;
    QPointer<FolderAccessModel> self(this);
    QThreadPool::globalInstance()->start([self, name, path] {
        // The listing runs on a pool thread so that the caller does not wait for it. The queued
        // call carries the result to the thread this model lives in, so m_status is not written
        // from the pool.
        const bool allowed = Platform::canListFolder(path);
        QMetaObject::invokeMethod(
            self.data(), [self, name, allowed] {
                if (self)
                    self->answer(name, allowed);
            },
            Qt::QueuedConnection);
    });
}

void FolderAccessModel::answer(const QString& name, bool allowed)
{
    // Replaces an earlier answer, so of two overlapping tests for one folder the result that
    // arrives last counts.
    m_status.insert(name, allowed);
    // NoteRole is signalled along with the status because a refusal swaps the folder's note for
    // the hint.
    for (int row = 0; row < rowCount(); ++row)
        if (folders().at(row).name == name)
            emit dataChanged(index(row), index(row), {NoteRole, StatusRole});
    emit answersChanged();
}

void FolderAccessModel::openPrivacySettings() const
{
    QDesktopServices::openUrl(Platform::homeFolder().toQUrl());
}

// A refusal counts as an answer. With Desktop allowed, Documents refused and Downloads untested
// this is false; once Downloads has its answer it is true, whatever that answer is.
bool FolderAccessModel::allAnswered() const
{
    for (const Folder& folder : folders())
        if (!m_status.contains(folder.name))
            return false;
    return true;
}

QString FolderAccessModel::continueTitle() const
{
    return allAnswered() ? QStringLiteral("Continue") : QStringLiteral("Continue with what’s allowed");
}

QString FolderAccessModel::statusName(Status status)
{
    switch (status) {
    case Allowed:
        return QStringLiteral("allowed");
    case Refused:
        return QStringLiteral("refused");
    case NotAsked:
        break;
    }
    return QStringLiteral("notAsked");
}

// A missing key means not asked, so the stored bool only has to tell allowed from refused.
FolderAccessModel::Status FolderAccessModel::status(const QString& name) const
{
    const auto it = m_status.constFind(name);
    if (it == m_status.constEnd())
        return NotAsked;
    return *it ? Allowed : Refused;
}

QString FolderAccessModel::note(const QString& name, const QString& fallback) const
{
    return status(name) == Refused ? QStringLiteral("The system said no — check this folder’s permissions") : fallback;
}

} // namespace Sorvanta::App
