#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace Sorvanta::Testing {

// Catches what the desktop would be asked to open: hand it to QDesktopServices::setUrlHandler
// with the slot "open".
class OpenRecorder : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }
};

} // namespace Sorvanta::Testing
