#include "Sorvanta/Features/Split/SplitViewModel.h"

#include "Sorvanta/Platform/UserFolders.h"

#include <QKeySequence>
#include <QVariantMap>

namespace Sorvanta::Split {

namespace {

QString keyText(const char* keys)
{
    // Native text is for display only; the shortcut functions return the portable spelling
    // instead.
    return QKeySequence(QString::fromLatin1(keys)).toString(QKeySequence::NativeText);
}

} // namespace

// The view models connect to the panes while they are being constructed, so both panes must be
// declared before them in the class.
SplitViewModel::SplitViewModel(QObject* parent, std::shared_ptr<const Platform::FileMetadataReader> metadata)
    : QObject(parent),
      m_left(Platform::userFolder(QStringLiteral("Downloads")), metadata),
      m_right(Platform::userFolder(QStringLiteral("Documents")), metadata),
      m_leftView(&m_left, &m_right),
      m_rightView(&m_right, &m_left)
{
    m_leftView.setActive(true);
    connect(&m_leftView, &PaneViewModel::activated, this, [this] { setActiveLeft(true); });
    connect(&m_rightView, &PaneViewModel::activated, this, [this] { setActiveLeft(false); });
    // The view models connected to this signal first, in their constructors, so a new selection
    // has already made its side active when the refresh runs.
    connect(&m_left, &Pane::selectionChanged, this, &SplitViewModel::refreshCanTransfer);
    connect(&m_right, &Pane::selectionChanged, this, &SplitViewModel::refreshCanTransfer);
}

void SplitViewModel::follow(AppStore& store)
{
    // Every move, copy, rename and put-back, made here or elsewhere, can change either folder.
    connect(&store, &AppStore::fileOpsVersionChanged, this, [this] {
        if (m_shown)
            reloadBoth();
    });
}

void SplitViewModel::storeSwitched()
{
    m_leftView.setStore(m_store);
    m_rightView.setStore(m_store);
}



bool SplitViewModel::canTransfer() const
{
    return (m_activeLeft ? m_left : m_right).hasSelection();
}

QString SplitViewModel::moveSymbol() const
{
    return m_activeLeft ? QStringLiteral("arrow.right") : QStringLiteral("arrow.left");
}

QString SplitViewModel::subtitle()
{
    return QStringLiteral("Two folders side by side. Drag files across to move them, hold Ctrl to copy.");
}

QString SplitViewModel::moveShortcut()
{
    return QStringLiteral("Ctrl+Shift+M");
}

QString SplitViewModel::copyShortcut()
{
    return QStringLiteral("Ctrl+Alt+Shift+M");
}

QString SplitViewModel::moveHelp()
{
    return QStringLiteral("Move selected to the other side  ") + keyText("Ctrl+Shift+M");
}

QString SplitViewModel::copyHelp()
{
    return QStringLiteral("Copy selected to the other side  ") + keyText("Ctrl+Alt+Shift+M");
}

QVariantList SplitViewModel::hints()
{
    const auto hint = [](const QString& key, const QString& caption) {
        return QVariantMap{{QStringLiteral("key"), key}, {QStringLiteral("caption"), caption}};
    };
    return {hint(keyText("Ctrl+Shift+M"), QStringLiteral("Move to other side")),
            hint(QStringLiteral("Ctrl + drag"), QStringLiteral("copies")),
            hint(QStringLiteral("Double-click"), QStringLiteral("opens a folder")),
            hint(keyText("Ctrl+Z"), QStringLiteral("Undo"))};
}

void SplitViewModel::appear()
{
    m_shown = true;
    reloadBoth();
}

void SplitViewModel::reloadBoth()
{
    m_left.reload();
    m_right.reload();
}

void SplitViewModel::move()
{
    transfer(false);
}

void SplitViewModel::copy()
{
    transfer(true);
}

void SplitViewModel::transfer(bool copy)
{
    Pane& from = source();
    if (!m_store || !from.hasSelection())
        return;
    m_store->transfer(from.selection().values(), target().folder(), copy);
}

void SplitViewModel::swap()
{
    // Copied before the loop changes the left pane. With Downloads left and Documents right, the
    // left pane gets Documents and the right one Downloads; the active side stays the same.
    const FileUrl leftFolder = m_left.folder();
    for (auto [pane, folder] : {std::pair{&m_left, m_right.folder()}, std::pair{&m_right, leftFolder}}) {
        pane->setFolder(folder);
        // The selection belongs to the folder that was just left, so it is cleared before the new
        // listing is read.
        pane->setSelection({});
        pane->reload();
    }
}

void SplitViewModel::setActiveLeft(bool left)
{
    if (left == m_activeLeft)
        return;
    // Set before anything is announced, because canTransfer() and the listeners read it.
    m_activeLeft = left;
    m_leftView.setActive(left);
    m_rightView.setActive(!left);
    emit activeLeftChanged();
    // The sides can differ in selection: with files selected only on the left, a click on the
    // right card turns canTransfer off.
    refreshCanTransfer();
}

void SplitViewModel::refreshCanTransfer()
{
    const bool can = canTransfer();
    // `m_canTransfer` is the last announced value, so a selection growing from one file to three
    // sends no signal.
    if (can == m_canTransfer)
        return;
    m_canTransfer = can;
    emit canTransferChanged();
}

} // namespace Sorvanta::Split
