/*
 * Connects one pane of the mover to the controls around it: labels, navigation, opening, drags and
 * drops. Navigation ends in show(), which changes the pane itself, while moves and copies end in
 * transfer(), which hands them to the store. The other pane is only read, for the destination of a
 * move or copy and for the labels naming it. Being active is decided outside: activate() merely
 * emits a signal, and the state changes through setActive().
 */
#include "Sorvanta/Features/Split/PaneViewModel.h"

#include "Sorvanta/Design/FileActions.h"
#include "Sorvanta/Design/Fmt.h"
#include "Sorvanta/Platform/UserFolders.h"

#include <QGuiApplication>

namespace Sorvanta::Split {

PaneViewModel::PaneViewModel(Pane* pane, Pane* other, QObject* parent)
    : QObject(parent), m_pane(pane), m_other(other)
{
    connect(m_pane, &Pane::folderChanged, this, &PaneViewModel::textsChanged);
    connect(m_pane, &Pane::itemsChanged, this, &PaneViewModel::textsChanged);
    connect(m_pane, &Pane::loadingChanged, this, &PaneViewModel::textsChanged);
    // The move and copy labels name the other pane's folder, so they go stale when that one
    // changes too.
    connect(m_other, &Pane::folderChanged, this, &PaneViewModel::textsChanged);
    // Only a non-empty selection activates this side; clearing it, as show() does, must not.
    connect(m_pane, &Pane::selectionChanged, this, [this] {
        if (m_pane->hasSelection())
            activate();
    });
}

void PaneViewModel::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged();
}

QString PaneViewModel::folderName() const
{
    return m_pane->folder().fileName();
}

QString PaneViewModel::infoLine() const
{
    if (m_pane->loading())
        return QStringLiteral("Reading…");
    return QStringLiteral("%1 · %2 items").arg(Fmt::shortPath(m_pane->folder().parent()), QString::number(m_pane->count()));
}

QString PaneViewModel::moveToLabel() const
{
    return QStringLiteral("Move to ") + m_other->folder().fileName();
}

QString PaneViewModel::copyToLabel() const
{
    return QStringLiteral("Copy to ") + m_other->folder().fileName();
}

QStringList PaneViewModel::folderMenu()
{
    return {QStringLiteral("Desktop"), QStringLiteral("Documents"), QStringLiteral("Downloads")};
}

QList<FileUrl> PaneViewModel::targets(int row) const
{
    const QUrl url = m_pane->urlAt(row);
    // A row without an entry has an empty URL and so no targets.
    if (url.isEmpty())
        return {};
    const FileUrl file = FileUrl::fromQUrl(url);
    // With rows 2 and 5 selected, row 5 gives both files but row 3 gives only its own. The
    // selection is a set, so the order of the targets is unspecified.
    if (m_pane->selection().contains(file))
        return m_pane->selection().values();
    return {file};
}

QString PaneViewModel::uriList(int row) const
{
    QString text;
    // The text/uri-list format ends each line with CR LF, including the last, and needs the URLs
    // percent-encoded.
    for (const FileUrl& url : targets(row))
        text += url.toEncodedString() + QStringLiteral("\r\n");
    return text;
}

QVariantList PaneViewModel::dragUrls(int row) const
{
    QVariantList urls;
    for (const FileUrl& url : targets(row))
        urls.append(url.toQUrl());
    return urls;
}

void PaneViewModel::activate()
{
    emit activated();
}

void PaneViewModel::show(const FileUrl& folder)
{
    // Always in this order: the header names the new folder at once, the old selection never
    // applies to it, and its listing follows.
    m_pane->setFolder(folder);
    m_pane->setSelection({});
    m_pane->reload();
}

void PaneViewModel::goUp()
{
    if (m_pane->canGoUp())
        show(m_pane->folder().parent());
}

void PaneViewModel::goTo(const QString& name)
{
    const FileUrl folder = Platform::userFolder(name);
    // A name that resolves to no folder leaves the pane where it is.
    if (!folder.isEmpty())
        show(folder);
}

void PaneViewModel::choose(const QUrl& folder)
{
    const FileUrl chosen = FileUrl::fromQUrl(folder);
    if (!chosen.isEmpty())
        show(chosen);
}

void PaneViewModel::openRow(int row)
{
    const QUrl url = m_pane->urlAt(row);
    if (url.isEmpty())
        return;
    const FileUrl file = FileUrl::fromQUrl(url);
    // The item may be null if the pane does not list this URL; it is then opened like a file.
    const Pane::Item* item = m_pane->item(file);
    if (item && item->isFolder)
        show(file);
    else
        FileActions::open(file);
}

void PaneViewModel::moveTo(int row)
{
    transfer(targets(row), m_other->folder(), false);
}

void PaneViewModel::copyTo(int row)
{
    transfer(targets(row), m_other->folder(), true);
}

bool PaneViewModel::accepts(const QList<QUrl>& urls)
{
    // localFiles() returns an empty list both for no URLs and for a mixed payload, so both are
    // refused.
    return !localFiles(urls).isEmpty();
}

QList<FileUrl> PaneViewModel::localFiles(const QList<QUrl>& urls)
{
    // One URL that names no file here refuses the whole drop: moving the rest would act on
    // a selection the user did not make.
    QList<FileUrl> files;
    files.reserve(urls.size());
    for (const QUrl& url : urls) {
        const std::optional<FileUrl> file = localFileFromUrl(url);
        if (!file)
            return {};
        files.append(*file);
    }
    return files;
}

bool PaneViewModel::drop(const QList<QUrl>& urls, bool copy)
{
    const QList<FileUrl> files = localFiles(urls);
    // Checked before transfer(), which silently does nothing without a store; the caller would
    // otherwise be told that the drop was taken.
    if (files.isEmpty() || !m_store)
        return false;
    transfer(files, m_pane->folder(), copy);
    return true;
}

bool PaneViewModel::dropHere(const QList<QUrl>& urls)
{
    // Queries the keyboard's present state, since the modifiers from the last event Qt received
    // may be out of date during a drag from another application.
    return drop(urls, QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier);
}

void PaneViewModel::transfer(const QList<FileUrl>& urls, const FileUrl& folder, bool copy)
{
    // The QPointer turns null when the store is destroyed, so a late move or copy does nothing.
    if (m_store)
        m_store->transfer(urls, folder, copy);
}

} // namespace Sorvanta::Split
