#pragma once

// A temporary home for scanner tests: real files in real folders, a fixed "now", and the two
// dates a filesystem cannot be made to hold (birth time, recently-used stamp) set per file name.

#include "Sorvanta/Core/Scanner.h"
#include "Sorvanta/Platform/Clock.h"
#include "Sorvanta/Platform/FileMetadata.h"
#include "Sorvanta/Platform/UserFolders.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QHash>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <stdexcept>

namespace Sorvanta::Testing {

// Dates by file name (last path component); files not named keep their birth time.
class FakeMetadata final : public Platform::FileMetadataReader {
public:
    std::map<QString, OptionalDate> addedDates;
    std::map<QString, QDateTime> lastUsedDates;

    OptionalDate added(const FileUrl& file, const OptionalDate& birth) const override
    {
        const auto it = addedDates.find(file.fileName());
        return it == addedDates.end() ? birth : it->second;
    }
    OptionalDate lastUsed(const FileUrl& file) const override
    {
        const auto it = lastUsedDates.find(file.fileName());
        return it == lastUsedDates.end() ? std::nullopt : OptionalDate(it->second);
    }
};

class ScanHome : public ::testing::Test {
protected:
    ScanHome() : now(QDateTime::currentDateTimeUtc())
    {
        const QDateTime fixed = now;
        Platform::Clock::setOverride([fixed] { return fixed; });
    }
    ~ScanHome() override { Platform::Clock::setOverride({}); }

    QDateTime daysAgo(double days) const { return now.addMSecs(-qint64(days * 86'400'000)); }
    QDateTime secondsAgo(qint64 seconds) const { return now.addSecs(-seconds); }

    // Writes `bytes` bytes of content (and the folders above it); returns the absolute path.
    QString file(const QString& relative, qint64 bytes = 1)
    {
        return home.write(relative, QByteArray(bytes, 'x'));
    }
    // A file of `bytes` real allocated bytes written as blocks, without writing them.
    QString allocated(const QString& relative, qint64 bytes)
    {
        const QString path = file(relative, 0);
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY);
        const int rc = ::posix_fallocate(fd, 0, bytes);
        ::close(fd);
        if (rc != 0)
            throw std::runtime_error("fallocate failed");
        return path;
    }
    void setAdded(const QString& name, OptionalDate date) { metadata->addedDates[name] = date; }
    void setLastUsed(const QString& name, const QDateTime& date) { metadata->lastUsedDates[name] = date; }
    static void setModified(const QString& path, const QDateTime& date)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadWrite) || !f.setFileTime(date, QFileDevice::FileModificationTime))
            throw std::runtime_error("cannot set the modification time");
    }
    // A desktop entry in the user's applications folder, whose program is installed.
    void installApp(const QString& name, const QString& extraLines = {})
    {
        home.write(".local/share/applications/" + QString::number(++m_apps) + ".desktop",
                   ("[Desktop Entry]\nType=Application\nName=" + name + "\nExec=true\n" + extraLines).toUtf8());
    }

    ScanResult scan(std::vector<ScanProgress>* reports = nullptr, const CancelToken& cancel = {})
    {
        const Scanner scanner(Platform::homeFolder(), metadata);
        return scanner.runBlocking(
            [reports](const ScanProgress& p) {
                if (reports)
                    reports->push_back(p);
            },
            cancel);
    }

    // The names of a pile's files, in pile order.
    static QStringList names(const QList<SweepItem>& items)
    {
        QStringList out;
        for (const SweepItem& item : items)
            out << item.file.url().fileName();
        return out;
    }
    // The catalogue as paths below the home, in catalogue order.
    QStringList catalogue(const ScanResult& result) const
    {
        QStringList out;
        for (const FileItem& f : result.files)
            out << f.url().path().mid(home.root().size() + 1);
        return out;
    }
    static const SweepItem* find(const QList<SweepItem>& items, const QString& name)
    {
        for (const SweepItem& item : items)
            if (item.file.url().fileName() == name)
                return &item;
        return nullptr;
    }

    TempHome home;
    const QDateTime now;
    std::shared_ptr<FakeMetadata> metadata = std::make_shared<FakeMetadata>();

private:
    int m_apps = 0;
};

} // namespace Sorvanta::Testing
