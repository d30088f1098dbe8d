#include "tests/support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace Sorvanta::Testing {

namespace {

// Names of the entries of an open folder, "." and ".." left out.
std::vector<std::pair<std::string, bool>> entriesOf(int fd)
{
    std::vector<std::pair<std::string, bool>> out;
    const int copy = ::dup(fd);
    DIR* dir = copy >= 0 ? ::fdopendir(copy) : nullptr;
    if (!dir) {
        if (copy >= 0)
            ::close(copy);
        return out;
    }
    ::rewinddir(dir);
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..")
            out.push_back({name, e->d_type == DT_DIR});
    }
    ::closedir(dir);
    return out;
}

// Removes everything below `root` and `root` itself, whatever the tests left there: folders
// without permissions, names that are not UTF-8, chains deeper than any path can name. Works
// through folder handles, one level at a time, and never crosses into another filesystem.
void removeTree(const QByteArray& root)
{
    int fd = ::open(root.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat top {};
    ::fstat(fd, &top);
    std::vector<std::string> below; // the folders entered, from `root` down
    for (;;) {
        std::string deeper;
        for (const auto& [name, isDir] : entriesOf(fd)) {
            struct stat st {};
            if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            if (!S_ISDIR(st.st_mode)) {
                ::unlinkat(fd, name.c_str(), 0);
            } else if (st.st_dev == top.st_dev && deeper.empty()) {
                ::fchmodat(fd, name.c_str(), 0700, 0);
                deeper = name; // the other folders wait for the next round
            }
        }
        if (!deeper.empty()) {
            const int child = ::openat(fd, deeper.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child >= 0) {
                ::close(fd);
                fd = child;
                below.push_back(deeper);
                continue;
            }
            break; // cannot be entered: leave the rest
        }
        if (below.empty())
            break;
        // This folder is empty (or holds only mount points): go back up and remove it.
        const int parent = ::openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        if (parent < 0)
            return;
        fd = parent;
        if (::unlinkat(fd, below.back().c_str(), AT_REMOVEDIR) != 0) {
            ::close(fd);
            return; // a mount point or a folder that will not go: leave the rest
        }
        below.pop_back();
    }
    ::close(fd);
    ::rmdir(root.constData());
}

} // namespace

TempHome::TempHome()
{
    m_dir.setAutoRemove(false); // removed by the destructor, which copes with more than Qt's removal
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary home");
    const QString home = m_dir.path();
    setEnv("HOME", home);
    setEnv("XDG_DATA_HOME", home + "/.local/share");
    setEnv("XDG_CONFIG_HOME", home + "/.config");
    setEnv("XDG_CACHE_HOME", home + "/.cache");
    setEnv("XDG_STATE_HOME", home + "/.local/state");
    // Keep the machine's own desktop entries and recent files out of the test.
    setEnv("XDG_DATA_DIRS", home + "/.system-data");
    setEnv("XDG_CONFIG_DIRS", home + "/.system-config");
}

TempHome::~TempHome()
{
    for (const auto& [name, value] : m_saved) {
        if (value)
            ::setenv(name.constData(), value->constData(), 1);
        else
            ::unsetenv(name.constData());
    }
    if (m_dir.isValid())
        removeTree(QFile::encodeName(m_dir.path()));
}

void TempHome::setEnv(const char* name, const QString& value)
{
    if (!m_saved.count(name)) {
        const char* old = std::getenv(name);
        m_saved[name] = old ? std::optional<QByteArray>(QByteArray(old)) : std::nullopt;
    }
    ::setenv(name, value.toUtf8().constData(), 1);
}

QString TempHome::root() const { return m_dir.path(); }

QString TempHome::path(const QString& relative) const
{
    return QDir::cleanPath(m_dir.path() + '/' + relative);
}

QString TempHome::write(const QString& relative, const QByteArray& content)
{
    const QString full = path(relative);
    QDir().mkpath(QFileInfo(full).path());
    QFile file(full);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        throw std::runtime_error("cannot write test file");
    return full;
}

QString TempHome::makeDir(const QString& relative)
{
    const QString full = path(relative);
    QDir().mkpath(full);
    return full;
}

QByteArray patternBytes(qint64 count, quint32 seed)
{
    QByteArray out(count, Qt::Uninitialized);
    quint32 state = seed * 2654435761u + 1;
    for (qint64 i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        out[i] = char(state >> 24);
    }
    return out;
}

} // namespace Sorvanta::Testing
