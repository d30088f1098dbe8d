#include "Sorvanta/Platform/DecoderClient.h"

#include "Sorvanta/Platform/DecoderProtocol.h"
#include "Sorvanta/Platform/ThumbnailCacheEntry.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Sorvanta::Platform {

namespace Protocol = DecoderProtocol;

namespace {

constexpr char workerName[] = "sorvanta-decoder";

// The worker's environment: ours, with OpenMP held to one thread. Four workers each running a
// multi-threaded recogniser fight over the cores and are many times slower than four single ones;
// the OpenMP runtime reads this before the worker's own code runs, so it must be set here.
std::vector<std::string> workerEnvironment()
{
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e)
        if (std::strncmp(*e, "OMP_THREAD_LIMIT=", 17) != 0)
            env.emplace_back(*e);
    env.emplace_back("OMP_THREAD_LIMIT=1");
    return env;
}

char jobLetter(DecoderPool::Job job)
{
    switch (job) {
    case DecoderPool::Job::pdfText: return Protocol::pdfJob;
    case DecoderPool::Job::recogniseAccurate: return Protocol::accurateJob;
    case DecoderPool::Job::recogniseFast: return Protocol::fastJob;
    case DecoderPool::Job::thumbnail: return Protocol::thumbnailJob;
    case DecoderPool::Job::duration: return Protocol::durationJob;
    }
    return Protocol::fastJob;
}

std::uint32_t wholeSeconds(std::chrono::milliseconds duration)
{
    return std::uint32_t(std::max<std::int64_t>(1, (duration.count() + 999) / 1000));
}

// Signals that come from outside (the user, a session ending, the kernel short of memory for
// the whole machine) say nothing about the file the worker had in hand.
bool sentFromOutside(int signal)
{
    return signal == SIGKILL || signal == SIGTERM || signal == SIGINT || signal == SIGHUP;
}

// Said once a run, on the app's standard error: without it nobody could tell why no picture's
// text is ever found.
void reportEngineUnavailable(const QByteArray& why)
{
    static std::once_flag once;
    std::call_once(once, [&why] {
        std::fprintf(stderr, "Sorvanta cannot read text in images: %s. They are read once it is installed.\n",
                     why.constData());
    });
}

std::uint64_t machineMemory()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? std::uint64_t(pages) * std::uint64_t(pageSize) : 0;
}

// A thumbnail answer holds the picture and, after its pixels, the cache entry of a picture the
// worker made: stores the entry and leaves the picture.
void storeCacheEntry(const QString& path, QByteArray* answer)
{
    if (answer->size() < 8)
        return;
    const std::uint32_t width = Protocol::uint32At(*answer, 0), height = Protocol::uint32At(*answer, 4);
    if (width > 0xffff || height > 0xffff) // nonsense, which the picture's reader turns away
        return;
    const qint64 pixels = 8 + qint64(width) * height * 4;
    if (answer->size() <= pixels)
        return;
    storeThumbnailCacheEntry(path, answer->mid(qsizetype(pixels)));
    answer->truncate(qsizetype(pixels));
}

} // namespace

DecoderPool& DecoderPool::shared()
{
    // Never destroyed: quitting never waits for the threads still making pictures and play times,
    // and they go on taking and giving back workers while the process runs its exit handlers. The
    // workers end by themselves when their channel closes with the app.
    static DecoderPool* pool = new DecoderPool;
    return *pool;
}

DecoderPool::DecoderPool()
{
    m_text.capacity = textWorkers;
    m_thumbnails.capacity = thumbnailWorkers;
    m_thumbnails.utility = true;
    m_memoryLimit = memoryLimitFor(machineMemory());
}

std::uint64_t DecoderPool::memoryLimitFor(std::uint64_t machineMemory)
{
    return std::clamp<std::uint64_t>(machineMemory / 2 / (textWorkers + thumbnailWorkers), smallestMemoryLimit,
                                     largestMemoryLimit);
}

void DecoderPool::setMemoryLimit(std::uint64_t bytes)
{
    std::lock_guard lock(m_mutex);
    m_memoryLimit = bytes;
}

std::uint64_t DecoderPool::memoryLimit() const
{
    std::lock_guard lock(m_mutex);
    return m_memoryLimit;
}

QString DecoderPool::workerPath()
{
    const QByteArray overridden = qgetenv("SORVANTA_DECODER");
    if (!overridden.isEmpty())
        return QFile::decodeName(overridden);
    if (QCoreApplication::instance()) {
        // Qt fills its cached program path on the first call without a lock, and decoder threads
        // ask at the same time: both would fill it and one copy would be lost.
        static std::mutex programPathMutex;
        QString programDir;
        {
            std::lock_guard lock(programPathMutex);
            programDir = QCoreApplication::applicationDirPath();
        }
        const QString beside = programDir + '/' + QLatin1String(workerName);
        if (QFileInfo(beside).isExecutable())
            return beside;
    }
#ifdef SORVANTA_DECODER_BUILD_PATH
    return QStringLiteral(SORVANTA_DECODER_BUILD_PATH);
#else
    return QLatin1String(workerName);
#endif
}

void DecoderPool::setTimeLimit(std::chrono::milliseconds limit)
{
    std::lock_guard lock(m_mutex);
    m_timeLimit = limit;
}

std::chrono::milliseconds DecoderPool::timeLimit() const
{
    std::lock_guard lock(m_mutex);
    return m_timeLimit;
}

void DecoderPool::setPatience(std::chrono::milliseconds patience)
{
    std::lock_guard lock(m_mutex);
    m_patience = patience;
}

std::chrono::milliseconds DecoderPool::patience() const
{
    std::lock_guard lock(m_mutex);
    return m_patience;
}

DecoderPool::Lane& DecoderPool::laneOf(Job job)
{
    return job == Job::thumbnail || job == Job::duration ? m_thumbnails : m_text;
}

bool DecoderPool::start(Worker& worker, bool utility, std::uint64_t memoryLimit)
{
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return false;
    const QByteArray program = QFile::encodeName(workerPath());
    std::vector<std::string> env = workerEnvironment();
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    QByteArray memoryArgument = "--memory-limit=" + QByteArray::number(memoryLimit);
    char utilityArgument[] = "--utility";
    char* argv[] = {const_cast<char*>(program.constData()), memoryArgument.data(), utility ? utilityArgument : nullptr,
                    nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The channel arrives as standard input; the worker moves it aside and silences 0 to 2,
    // where decoding libraries print their warnings.
    posix_spawn_file_actions_adddup2(&actions, pair[1], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // Nothing else this process holds, inherited descriptors included (the worker closes them
    // too, however it is started).
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    // A session of its own: no controlling terminal, so a worker taken over cannot type into the
    // shell the app was started from.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, program.constData(), &actions, &attributes, argv, envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pair[1]);
    if (failed != 0) {
        ::close(pair[0]);
        return false;
    }
    worker = Worker{pid, pair[0], false};
    return true;
}

void DecoderPool::stop(Worker& worker)
{
    if (worker.pid > 0) {
        ::kill(worker.pid, SIGKILL);
        while (::waitpid(worker.pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    if (worker.channel >= 0)
        ::close(worker.channel);
    worker = Worker{};
}

// After its channel failed: whether the worker ended by itself (a crash, a fault, its CPU time
// used up), as opposed to being ended from outside. Reaps it when it has ended.
bool DecoderPool::endedOnItsOwn(Worker& worker)
{
    // The channel closes while the process exits, a moment before it can be reaped.
    for (int wait = 0; wait < 400; ++wait) {
        int status = 0;
        const pid_t r = ::waitpid(worker.pid, &status, WNOHANG);
        if (r == worker.pid) {
            worker.pid = -1;
            return !(WIFSIGNALED(status) && sentFromOutside(WTERMSIG(status)));
        }
        if (r < 0 && errno != EINTR) {
            worker.pid = -1; // reaped elsewhere: gone, and its number may be reused
            return true;
        }
        ::usleep(5000);
    }
    return true; // alive but its channel broke: it answered nonsense
}

DecoderPool::Exchange DecoderPool::exchange(Worker& worker, Job job, const QString& path, QByteArray* answer) const
{
    const auto deadline = Protocol::Clock::now() + patience();
    QByteArray request;
    request.append(jobLetter(job));
    Protocol::appendUint32(&request, wholeSeconds(timeLimit()));
    // Well beyond our own patience: only a worker whose app is gone ever gets there.
    Protocol::appendUint32(&request, wholeSeconds(patience()) + 60);
    request.append(QFile::encodeName(path));
    if (!Protocol::sendMessage(worker.channel, request, &deadline))
        return worker.greeted ? Exchange::notDelivered : Exchange::unavailable;
    if (!worker.greeted) {
        QByteArray hello;
        if (!Protocol::receiveMessage(worker.channel, &hello, &deadline) || hello != Protocol::ready)
            return Exchange::unavailable;
        worker.greeted = true;
    }
    if (Protocol::receiveMessage(worker.channel, answer, &deadline))
        return Exchange::answered;
    if (Protocol::Clock::now() >= deadline)
        return Exchange::unavailable;
    return endedOnItsOwn(worker) ? Exchange::fileFailed : Exchange::unavailable;
}

DecoderPool::Result DecoderPool::perform(Job job, const QString& path)
{
    // Gone, empty, or not a regular file: nothing to read, and no reason to bother a worker (which
    // checks again on the file it opens, since the file may change in between).
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0)
        return Result{Outcome::answered, {}};
    Lane& lane = laneOf(job);
    Worker worker;
    {
        std::unique_lock lock(m_mutex);
        lane.freed.wait(lock, [&lane] { return !lane.idle.empty() || lane.inUse < lane.capacity; });
        if (!lane.idle.empty()) {
            worker = lane.idle.back();
            lane.idle.pop_back();
        }
        ++lane.inUse;
    }
    Result result;
    // A worker kept idle may have ended meanwhile (killed from outside): when it could not even
    // take the request, a fresh one gets it. A worker that took the file and then failed on it
    // is not given the same file again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const bool reused = worker.pid > 0;
        if (!reused && !start(worker, lane.utility, memoryLimit()))
            break;
        const Exchange outcome = exchange(worker, job, path, &result.answer);
        if (outcome != Exchange::answered)
            stop(worker);
        if (outcome == Exchange::answered)
            result.outcome = Outcome::answered;
        else if (outcome == Exchange::fileFailed)
            result.outcome = Outcome::fileFailed;
        if (outcome != Exchange::notDelivered)
            break;
    }
    const bool keep = result.outcome == Outcome::answered && worker.pid > 0;
    // A worker whose recognition engine cannot start is sound (it stays), but it read nothing:
    // the file stays due, and is read once the model is there.
    if (result.outcome == Outcome::answered && (job == Job::recogniseAccurate || job == Job::recogniseFast)
        && result.answer.startsWith(Protocol::unavailableMark)) {
        reportEngineUnavailable(result.answer.mid(Protocol::unavailableMark.size()));
        result.outcome = Outcome::unavailable;
    }
    if (result.outcome != Outcome::answered)
        result.answer.clear();
    {
        std::lock_guard lock(m_mutex);
        --lane.inUse;
        if (keep)
            lane.idle.push_back(worker);
    }
    lane.freed.notify_one();
    if (result.outcome == Outcome::answered && job == Job::thumbnail)
        storeCacheEntry(path, &result.answer);
    return result;
}

std::optional<QString> DecoderPool::text(Job job, const QString& path)
{
    const Result result = perform(job, path);
    switch (result.outcome) {
    case Outcome::answered: return QString::fromUtf8(result.answer);
    case Outcome::fileFailed: return QString();
    case Outcome::unavailable: return std::nullopt;
    }
    return std::nullopt;
}

void DecoderPool::stopIdle(Lane& lane)
{
    std::vector<Worker> idle;
    {
        std::lock_guard lock(m_mutex);
        idle.swap(lane.idle);
    }
    for (Worker& worker : idle)
        stop(worker);
}

void DecoderPool::stopIdleWorkers()
{
    stopIdle(m_text);
}

void DecoderPool::stopIdleThumbnailWorkers()
{
    stopIdle(m_thumbnails);
}

} // namespace Sorvanta::Platform
