#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <map>
#include <optional>

namespace Sorvanta::Testing {

// A throw-away home folder: HOME and the XDG variables point into it while the object lives, so
// every path the app derives from them lands here. Restores the previous environment on exit.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    QString root() const;
    // An absolute path below the home folder.
    QString path(const QString& relative) const;
    // Writes the file (and its folders); returns its absolute path.
    QString write(const QString& relative, const QByteArray& content);
    // Creates the folder and its parents; returns its absolute path.
    QString makeDir(const QString& relative);

private:
    void setEnv(const char* name, const QString& value);
    QTemporaryDir m_dir;
    std::map<QByteArray, std::optional<QByteArray>> m_saved;
};

// `count` bytes, the same for equal seeds and different for different ones.
QByteArray patternBytes(qint64 count, quint32 seed);

} // namespace Sorvanta::Testing
