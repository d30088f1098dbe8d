#pragma once

#include "Sorvanta/Core/FileUrl.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The three things every screen that shows a file lets the user do with it, done the same way
// everywhere. They go straight to the desktop: no store, no activity entry, no toast.
namespace Sorvanta::FileActions {

enum class Action { open, reveal, copyPath };

struct MenuItem {
    QString title;
    Action action;
};

// The file context menu, top to bottom: "Open", "Show in Folder", "Copy path".
const QList<MenuItem>& contextMenu();

// Opens the file with its default application; a failure shows nothing of ours.
void open(const FileUrl& url);
// Shows the file selected in the file manager, asked without waiting; where no file manager
// answers, its folder is opened instead.
void reveal(const FileUrl& url);
// Puts the file's full path (home written out, no escapes) on the clipboard as plain text, in
// place of whatever it held.
void copyPath(const FileUrl& url);
// Puts `text` on the clipboard as plain text, in place of whatever it held.
void copyText(const QString& text);
void run(Action action, const FileUrl& url);

} // namespace Sorvanta::FileActions

namespace Sorvanta {

// The file actions for QML, as the singleton `FileActions`. `menu`: one map per context-menu
// item, in order, with `title` and `action` (the number `run` takes).
class FileActionsObject : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(FileActions)
    QML_SINGLETON
    Q_PROPERTY(QVariantList menu READ menu CONSTANT)

public:
    using QObject::QObject;

    static QVariantList menu();
    Q_INVOKABLE void open(const QUrl& url) const;
    Q_INVOKABLE void reveal(const QUrl& url) const;
    Q_INVOKABLE void copyPath(const QUrl& url) const;
    Q_INVOKABLE void copyText(const QString& text) const;
    Q_INVOKABLE void run(int action, const QUrl& url) const;
};

} // namespace Sorvanta
