/*
 * Performs the context menu's actions on a file and offers them to QML. The namespace functions do
 * the work on a FileUrl; the object's methods convert the QUrl they get from QML and forward to
 * them. The menu travels to QML as maps holding each action as a number, and that number comes
 * back through run(), which turns it into the enum again.
 */
#include "Sorvanta/Design/FileActions.h"

#include "Sorvanta/Platform/Reveal.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMimeData>
#include <QVariantMap>

namespace Sorvanta::FileActions {

// Built on the first call and shared from then on; the order here is the order QML receives.
const QList<MenuItem>& contextMenu()
{
    static const QList<MenuItem> items{
        {QStringLiteral("Open"), Action::open},
        {QStringLiteral("Show in Folder"), Action::reveal},
        {QStringLiteral("Copy path"), Action::copyPath},
    };
    return items;
}

void open(const FileUrl& url)
{
    if (!url.isEmpty())
        QDesktopServices::openUrl(url.toQUrl());
}

void reveal(const FileUrl& url)
{
    if (!url.isEmpty())
        Platform::revealInFileManager({url});
}

void copyText(const QString& text)
{
    // A fresh payload with the one plain-text format replaces everything the clipboard held.
    auto* data = new QMimeData;
    data->setText(text);
    // The clipboard takes ownership of `data`, so it must not be deleted here. The Clipboard mode
    // leaves the separate mouse selection of X11 alone.
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

void copyPath(const FileUrl& url)
{
    copyText(url.path());
}

// The switch has no default, so a new action needs its own case here or choosing it does nothing.
void run(Action action, const FileUrl& url)
{
    switch (action) {
    case Action::open:
        open(url);
        break;
    case Action::reveal:
        reveal(url);
        break;
    case Action::copyPath:
        copyPath(url);
        break;
    }
}

} // namespace Sorvanta::FileActions

namespace Sorvanta {

QVariantList FileActionsObject::menu()
{
    QVariantList out;
    for (const FileActions::MenuItem& item : FileActions::contextMenu())
        out.append(QVariantMap{{QStringLiteral("title"), item.title},
                               {QStringLiteral("action"), int(item.action)}});
    return out;
}

void FileActionsObject::open(const QUrl& url) const
{
    FileActions::open(FileUrl::fromQUrl(url));
}

void FileActionsObject::reveal(const QUrl& url) const
{
    FileActions::reveal(FileUrl::fromQUrl(url));
}

void FileActionsObject::copyPath(const QUrl& url) const
{
    FileActions::copyPath(FileUrl::fromQUrl(url));
}

void FileActionsObject::copyText(const QString& text) const
{
    FileActions::copyText(text);
}

void FileActionsObject::run(int action, const QUrl& url) const
{
    // Numbers from QML are unchecked until here; one outside the range is ignored. The test relies
    // on `open` and `copyPath` being the lowest and highest values, so an action added beyond them
    // needs a new bound.
    if (action >= int(FileActions::Action::open) && action <= int(FileActions::Action::copyPath))
        FileActions::run(FileActions::Action(action), FileUrl::fromQUrl(url));
}

} // namespace Sorvanta
