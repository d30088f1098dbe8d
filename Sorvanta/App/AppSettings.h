#pragma once

#include <QObject>
#include <QSettings>
#include <QString>
#include <QVariant>

class QFileSystemWatcher;

namespace Sorvanta::App {

// The shell's two flags over the store's settings file (~/.config/Sorvanta/Sorvanta.conf). Every
// window reads them through this one object, so a change by any writer reaches every reader at
// once; a change made to the file from outside (another settings object, another process) is
// picked up by watching the file's folder, since the file is replaced rather than rewritten.
class AppSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool onboarded READ onboarded WRITE setOnboarded NOTIFY onboardedChanged)
    Q_PROPERTY(bool showInMenuBar READ showInMenuBar WRITE setShowInMenuBar NOTIFY showInMenuBarChanged)

public:
    explicit AppSettings(QObject* parent = nullptr);
    ~AppSettings() override;

    // False while the key is absent.
    bool onboarded() const { return m_onboarded; }
    void setOnboarded(bool value);
    // True while the key is absent or holds anything but a Boolean.
    bool showInMenuBar() const { return m_showInMenuBar; }
    void setShowInMenuBar(bool value);

    // Forgets every "skipConfirm." key, so that every trash request asks again.
    Q_INVOKABLE void resetTrashConfirmations();

    // Reads both keys again and signals the ones that changed.
    void reload();

    // A stored value read as a Boolean: true or false when it is one, else `fallback`.
    static bool readBool(const QVariant& value, bool fallback);

signals:
    void onboardedChanged();
    void showInMenuBarChanged();

private:
    void write(const QString& key, bool value);
    void watch();

    QSettings m_settings;
    bool m_onboarded = false;
    bool m_showInMenuBar = true;
    QFileSystemWatcher* m_watcher = nullptr;
};

} // namespace Sorvanta::App
