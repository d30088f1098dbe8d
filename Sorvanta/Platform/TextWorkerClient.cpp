#include "Sorvanta/Platform/TextWorkerClient.h"

#include "Sorvanta/Platform/TextWorkerProtocol.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Sorvanta::Platform {

namespace Protocol = TextWorkerProtocol;

namespace {

constexpr char workerName[] = "sorvanta-text-worker";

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

char jobLetter(TextWorkerPool::Job job)
{
    switch (job) {
    case TextWorkerPool::Job::pdfText: return Protocol::pdfJob;
    case TextWorkerPool::Job::recogniseAccurate: return Protocol::accurateJob;
    case TextWorkerPool::Job::recogniseFast: return Protocol::fastJob;
    }
    return Protocol::fastJob;
}

} // namespace

TextWorkerPool& TextWorkerPool::shared()
{
    static TextWorkerPool pool;
    return pool;
}

TextWorkerPool::~TextWorkerPool()
{
    stopIdleWorkers();
}

QString TextWorkerPool::workerPath()
{
    const QByteArray overridden = qgetenv("SORVANTA_TEXT_WORKER");
    if (!overridden.isEmpty())
        return QFile::decodeName(overridden);
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + '/' + QLatin1String(workerName);
        if (QFileInfo(beside).isExecutable())
            return beside;
    }
#ifdef SORVANTA_TEXT_WORKER_BUILD_PATH
    return QStringLiteral(SORVANTA_TEXT_WORKER_BUILD_PATH);
#else
    return QLatin1String(workerName);
#endif
}

void TextWorkerPool::setTimeLimit(std::chrono::milliseconds limit)
{
    std::lock_guard lock(m_mutex);
    m_timeLimit = limit;
}

std::chrono::milliseconds TextWorkerPool::timeLimit() const
{
    std::lock_guard lock(m_mutex);
    return m_timeLimit;
}

bool TextWorkerPool::start(Worker& worker)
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
    char* argv[] = {const_cast<char*>(program.constData()), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The channel arrives as standard input; the worker moves it aside and silences 0 to 2,
    // where decoding libraries print their warnings.
    posix_spawn_file_actions_adddup2(&actions, pair[1], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, program.constData(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pair[1]);
    if (failed != 0) {
        ::close(pair[0]);
        return false;
    }
    worker = Worker{pid, pair[0]};
    return true;
}

void TextWorkerPool::stop(Worker& worker)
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

TextWorkerPool::Outcome TextWorkerPool::exchange(const Worker& worker, Job job, const QString& path,
                                                QString* text) const
{
    const auto deadline = Protocol::Clock::now() + timeLimit();
    QByteArray request;
    request.append(jobLetter(job));
    request.append(QFile::encodeName(path));
    if (!Protocol::sendMessage(worker.channel, request, &deadline))
        return Outcome::notDelivered;
    QByteArray answer;
    if (!Protocol::receiveMessage(worker.channel, &answer, &deadline))
        return Outcome::failed;
    *text = QString::fromUtf8(answer);
    return Outcome::answered;
}

QString TextWorkerPool::perform(Job job, const QString& path)
{
    // Gone, empty, or not a regular file: nothing to read, and no reason to bother a worker (which
    // checks again on the file it opens, since the file may change in between).
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0)
        return {};
    Worker worker;
    {
        std::unique_lock lock(m_mutex);
        m_freed.wait(lock, [this] { return !m_idle.empty() || m_inUse < maxWorkers; });
        if (!m_idle.empty()) {
            worker = m_idle.back();
            m_idle.pop_back();
        }
        ++m_inUse;
    }
    QString text;
    bool answered = false;
    // A worker kept idle may have ended meanwhile (killed from outside): when it could not even
    // take the request, a fresh one gets it. A worker that took the file and then failed on it
    // is not given the same file again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const bool reused = worker.pid > 0;
        if (!reused && !start(worker))
            break;
        const Outcome outcome = exchange(worker, job, path, &text);
        answered = outcome == Outcome::answered;
        if (!answered)
            stop(worker);
        if (answered || !reused || outcome != Outcome::notDelivered)
            break;
    }
    {
        std::lock_guard lock(m_mutex);
        --m_inUse;
        if (answered)
            m_idle.push_back(worker);
    }
    m_freed.notify_one();
    return answered ? text : QString();
}

void TextWorkerPool::stopIdleWorkers()
{
    std::vector<Worker> idle;
    {
        std::lock_guard lock(m_mutex);
        idle.swap(m_idle);
    }
    for (Worker& worker : idle)
        stop(worker);
}

} // namespace Sorvanta::Platform
