#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <cstdint>

namespace Sorvanta::Library {

// The playing time of one media file for its badge, read by a decoder worker each time the badge
// is made (never kept), while `active`. `text` stays empty until a time is known and is only ever
// set, never cleared. A badge that goes away, or changes its file, takes its request back.
class PlayTime : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)

public:
    explicit PlayTime(QObject* parent = nullptr);
    ~PlayTime() override;

    const QUrl& url() const { return m_url; }
    void setUrl(const QUrl& url);
    bool active() const { return m_active; }
    void setActive(bool active);
    const QString& text() const { return m_text; }

signals:
    void urlChanged();
    void activeChanged();
    void textChanged();

private:
    void restart();
    void cancel();
    void take(std::uint64_t request, double seconds);

    QUrl m_url;
    bool m_active = false;
    QString m_text;
    std::uint64_t m_ticket = 0;   // the queue's ticket of the request in flight
    std::uint64_t m_requests = 0; // requests made; only the last one's answer counts
};

} // namespace Sorvanta::Library
