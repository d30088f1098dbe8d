/*
 * Sends all items as encoded URIs in one session bus call and leaves the outcome to a callback,
 * which opens the parent folders if the call fails or gets no answer within 5 seconds.
 */
#include "Sorvanta/Platform/Reveal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QProcess>
#include <QSet>
#include <QStringList>

namespace Sorvanta::Platform {

void revealInFileManager(const QList<FileUrl>& items)
{
    if (items.isEmpty())
        return;
    QStringList uris;
    for (const FileUrl& item : items)
        uris << item.toQUrl().toString(QUrl::FullyEncoded);

    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"), QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("ShowItems"));
    call << uris << QString();
    // Asked without waiting: the window stays responsive while the file manager starts.
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, 5000));
    // The callback holds its own copy of the list, since the caller's may be gone when the reply
    // comes; it also frees the watcher.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [items](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        if (!done->isError())
            return;
        // A set, so that ten items from one folder open it once.
        QSet<FileUrl> folders;
        for (const FileUrl& item : items)
            folders.insert(item.parent());
        for (const FileUrl& folder : folders)
            QProcess::startDetached(QStringLiteral("xdg-open"), {folder.toQUrl().toString(QUrl::FullyEncoded)});
    });
}

} // namespace Sorvanta::Platform
