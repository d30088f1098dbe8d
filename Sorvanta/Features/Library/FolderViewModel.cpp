#include "Sorvanta/Features/Library/FolderViewModel.h"

#include "Sorvanta/Design/FileActions.h"
#include "Sorvanta/Features/Library/LibraryTexts.h"
#include "Sorvanta/Platform/FolderListing.h"
#include "Sorvanta/Platform/UserFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

namespace Sorvanta::Library {

FolderViewModel::FolderViewModel(QObject* parent) : FolderViewModel(&Platform::listFolder, parent) {}

FolderViewModel::FolderViewModel(Lister lister, QObject* parent) : QObject(parent), m_lister(std::move(lister)) {}

void FolderViewModel::setName(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit nameChanged();
    emit changed();
    startListing();
}

void FolderViewModel::setSort(const QString& raw)
{
    const auto order = sortOrderFromRaw(raw);
    if (!order || *order == m_sort)
        return;
    m_sort = *order;
    show();
}

QString FolderViewModel::folderPath() const
{
    // The same folder the scan and the mover use: the desktop's own Documents may well be
    // called ~/Dokumente.
    const FileUrl folder = Platform::userFolder(m_name);
    return folder.isEmpty() ? QDir::homePath() + u'/' + m_name : folder.path();
}

void FolderViewModel::openFolder() const
{
    FileActions::open(FileUrl::fromPath(folderPath()));
}

QString FolderViewModel::subtitle() const
{
    qint64 bytes = 0;
    for (const FileItem& file : m_listing)
        bytes += file.size();
    return Texts::folderSubtitle(m_listing.size(), bytes);
}

void FolderViewModel::startListing()
{
    if (m_name.isEmpty())
        return;
    const quint64 request = ++m_requests;
    const QString folder = folderPath();
    QPointer<FolderViewModel> self(this);
    Lister lister = m_lister;
    QThreadPool::globalInstance()->start([self, request, folder, lister] {
        QList<FileItem> files = lister(folder);
        // Back on the GUI thread, where the page may be gone already; the application object
        // outlives every page.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, request, files = std::move(files)] {
                if (self)
                    self->take(request, files);
            },
            Qt::QueuedConnection);
    });
}

void FolderViewModel::take(quint64 request, const QList<FileItem>& files)
{
    // Only the listing last asked for counts: an earlier one was made for a folder the page has
    // left (or for an older look at the same one).
    if (request != m_requests)
        return;
    m_listing = files;
    show();
    emit listed();
}

void FolderViewModel::show()
{
    m_files.setFiles(apply(m_sort, m_listing));
    emit changed();
}

} // namespace Sorvanta::Library
