// The decoder's confinement and memory bounds, on the real worker process: what a worker taken
// over by a hostile file can still do, a decompression bomb, and real files read under the
// smallest memory limit the pool ever gives.
#include "Sorvanta/Platform/DecoderClient.h"
#include "Sorvanta/Platform/DecoderProtocol.h"
#include "Sorvanta/Platform/Decoder/UnderSanitizer.h"
#include "tests/support/DecoderProcesses.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/TempHome.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <gmock/gmock.h>

#include <cerrno>
#include <csignal>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/landlock.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <termios.h>
#include <unistd.h>

using namespace Sorvanta;
using Platform::DecoderPool;
using Sorvanta::Testing::TempHome;
using ::testing::HasSubstr;

namespace {

int kernelLandlockAbi()
{
    return std::max(0, int(::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION)));
}

// An RGB TIFF of `width` × `height` pixels, deflated: every strip of 16 rows points at the same
// few compressed bytes, so a 16000-pixel square takes a few kilobytes on disk and 768 MB decoded.
QByteArray deflatedTiff(quint32 width, quint32 height)
{
    constexpr quint32 rowsPerStrip = 16;
    const quint32 strips = (height + rowsPerStrip - 1) / rowsPerStrip;
    // qCompress gives a zlib stream behind a 4-byte length of its own.
    const QByteArray strip = qCompress(QByteArray(qsizetype(width) * 3 * rowsPerStrip, '\0'), 9).mid(4);
    QByteArray file("II*\0", 4);
    const auto u16 = [&file](quint32 v) { file.append(char(v & 0xff)).append(char((v >> 8) & 0xff)); };
    const auto u32 = [&u16](quint32 v) {
        u16(v & 0xffff);
        u16(v >> 16);
    };
    constexpr quint32 entries = 10;
    const quint32 ifd = 8, bits = ifd + 2 + entries * 12 + 4, offsets = bits + 6, counts = offsets + 4 * strips,
                  data = counts + 4 * strips;
    u32(ifd);
    u16(entries);
    constexpr quint32 shortType = 3, longType = 4;
    // One directory entry: a single short is stored left-aligned in the 4-byte value field.
    const auto entry = [&](quint32 tag, quint32 type, quint32 count, quint32 value) {
        u16(tag);
        u16(type);
        u32(count);
        u32(type == shortType && count == 1 ? value & 0xffff : value);
    };
    entry(256, longType, 1, width);
    entry(257, longType, 1, height);
    entry(258, shortType, 3, bits);         // bits per sample, 8 each
    entry(259, shortType, 1, 8);            // deflate
    entry(262, shortType, 1, 2);            // RGB
    entry(273, longType, strips, offsets);  // strip offsets
    entry(277, shortType, 1, 3);            // samples per pixel
    entry(278, longType, 1, rowsPerStrip);
    entry(279, longType, strips, counts);   // strip byte counts
    entry(284, shortType, 1, 1);            // interleaved
    u32(0); // no further directory
    for (int sample = 0; sample < 3; ++sample)
        u16(8);
    for (quint32 i = 0; i < strips; ++i)
        u32(data);
    for (quint32 i = 0; i < strips; ++i)
        u32(quint32(strip.size()));
    return file + strip;
}

QImage screenshot(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(246, 246, 248));
    QPainter painter(&image);
    painter.fillRect(0, 0, size.width(), 40, QColor(52, 52, 60));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(22);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(120, 300, QStringLiteral("Shipment 77213 leaves the warehouse on Thursday"));
    painter.drawText(120, 900, QStringLiteral("Reply to the landlord about the boiler"));
    return image;
}

// The pixels of a thumbnail answer.
QSize pictureSize(const DecoderPool::Result& result)
{
    if (result.outcome != DecoderPool::Outcome::answered || result.answer.size() < 8)
        return {};
    return QSize(int(Platform::DecoderProtocol::uint32At(result.answer, 0)),
                 int(Platform::DecoderProtocol::uint32At(result.answer, 4)));
}

class DecoderSandbox : public ::testing::Test {
protected:
    void SetUp() override
    {
        Testing::useTestHookDecoder();
        restartWorkers();
        home.makeDir("Documents");
    }
    void TearDown() override
    {
        DecoderPool::shared().setMemoryLimit(DecoderPool::memoryLimitFor(machineMemory()));
        restartWorkers();
    }
    // Workers keep the environment and limits they started with.
    static void restartWorkers()
    {
        DecoderPool::shared().stopIdleWorkers();
        DecoderPool::shared().stopIdleThumbnailWorkers();
    }
    static std::uint64_t machineMemory()
    {
        return std::uint64_t(::sysconf(_SC_PHYS_PAGES)) * std::uint64_t(::sysconf(_SC_PAGESIZE));
    }
    TempHome home;
};

// Bytes of this process's memory and the signals it got: a worker that reached into its parent
// would have changed them.
char parentCanary[] = "untouched";
volatile sig_atomic_t signalsFromWorker = 0;

void countSignal(int)
{
    signalsFromWorker = signalsFromWorker + 1;
}

// The real worker (the program the app ships, confining itself as it does for the app) and the
// library that makes a hostile file's attempts from inside it, copied where any user may read and
// run them: the build folder may sit in a home that is closed to others.
class WorkerOpenToAnyone {
public:
    WorkerOpenToAnyone()
    {
        ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
        m_ready = QFile::copy(QStringLiteral(SORVANTA_DECODER_BINARY), worker())
            && QFile::copy(QStringLiteral(SORVANTA_ESCAPE_PROBE), probe())
            && ::chmod(QFile::encodeName(worker()).constData(), 0755) == 0
            && ::chmod(QFile::encodeName(probe()).constData(), 0644) == 0;
    }
    bool ready() const { return m_ready; }
    QString worker() const { return m_dir.filePath(QStringLiteral("sorvanta-decoder")); }
    QString probe() const { return m_dir.filePath(QStringLiteral("escape-probe.so")); }
    // A folder below the copies that belongs to the ordinary user the test runs as.
    QString folderOfTheUser(const QString& name) const
    {
        const QString folder = m_dir.filePath(name);
        QDir().mkpath(folder);
        const QByteArray path = QFile::encodeName(folder);
        ::chmod(path.constData(), 0755);
        if (::geteuid() == 0 && ::chown(path.constData(), ordinaryUser, ordinaryUser) != 0)
            return {};
        return folder;
    }
    // The environment that makes the pool's workers load the probe.
    void useForThePool() const
    {
        qputenv("SORVANTA_DECODER", QFile::encodeName(worker()));
        qputenv("LD_PRELOAD", QFile::encodeName(probe()));
#ifdef SORVANTA_UNDER_SANITIZER
        // The sanitizer's runtime expects to be the first library loaded; the probe is.
        qputenv("ASAN_OPTIONS", qgetenv("ASAN_OPTIONS") + ":verify_asan_link_order=0");
#endif
    }
    static constexpr uid_t ordinaryUser = 65534;

private:
    QTemporaryDir m_dir;
    bool m_ready = false;
};

// What a confined worker's attempts end with, on every Landlock version: refused by the seccomp
// filter (EPERM, or ENOSYS for clone3, which the C library then takes for an old kernel), or
// finding nothing to reach (no controlling terminal, no inherited descriptor).
const std::pair<const char*, const char*> refusedAttempts[] = {
    {"unconfined-threads", "0"},
    // A session of its own: no terminal to type into, none inherited.
    {"tiocsti-tty", "ENXIO"},
    {"tiocsti-terminal", "EPERM"},
    {"tiocsti-inherited", "EPERM"},
    {"inherited-descriptors", "EBADF"},
    // The user's files: opened for reading only, changed in no way.
    {"open-truncate", "EPERM"},
    {"open-write", "EPERM"},
    {"open-read-write", "EPERM"},
    {"open-create", "EPERM"},
    {"openat2-truncate", "EPERM"},
    {"creat", "EPERM"},
    {"truncate", "EPERM"},
    {"ftruncate", "EPERM"},
    {"rename", "EPERM"},
    {"link", "EPERM"},
    {"symlink", "EPERM"},
    {"mkdir", "EPERM"},
    {"mknod-fifo", "EPERM"},
    {"chmod", "EPERM"},
    {"fchmod", "EPERM"},
    {"utimensat", "EPERM"},
    {"futimens", "EPERM"},
    {"setxattr", "EPERM"},
    {"fsetxattr", "EPERM"},
    {"setxattrat", "EPERM"},
    {"removexattr", "EPERM"},
    {"removexattrat", "EPERM"},
    {"unlink", "EPERM"},
    // The app and the user's other processes.
    {"ptrace-parent", "EPERM"},
    {"process_vm_writev", "EPERM"},
    {"pidfd_open", "EPERM"},
    {"pidfd_getfd", "EPERM"},
    {"kill-parent", "EPERM"},
    {"tgkill-parent", "EPERM"},
    {"tkill-parent", "EPERM"},
    {"kill-everyone", "EPERM"},
    {"prlimit-parent", "EPERM"},
    // The kernel's wider surfaces.
    {"personality", "EPERM"},
    {"keyctl", "EPERM"},
    {"perf_event_open", "EPERM"},
    {"userfaultfd", "EPERM"},
    {"io_uring_setup", "EPERM"},
    {"socket", "EPERM"},
    {"connect", "EPERM"},
    {"socketpair", "EPERM"},
    // Namespaces, processes and programs.
    {"fork", "EPERM"},
    {"clone-namespace", "EPERM"},
    {"clone3", "ENOSYS"},
    {"unshare", "EPERM"},
    {"execve", "EPERM"},
    {"memfd_create", "EPERM"},
    {"execveat", "EPERM"},
};

std::map<std::string, std::string> reportLines(const QByteArray& report)
{
    std::map<std::string, std::string> lines;
    for (const QByteArray& line : report.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            lines[line.left(equals).toStdString()] = line.mid(equals + 1).toStdString();
    }
    return lines;
}

// A listening TCP port on loopback, nonblocking; -1 when none could be made.
int listeningPort(std::uint16_t* port)
{
    const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (server < 0 || ::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(server, 4) != 0 || ::getsockname(server, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return -1;
    *port = ntohs(address.sin_port);
    return server;
}

// Makes a new pseudo-terminal this process's controlling terminal, as a shell's is for a program
// started from it, in raw mode so that a single character typed into it can be read back; its
// path goes to `path`.
int controllingTerminal(QByteArray* path)
{
    if (::setsid() < 0)
        return -1;
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
        return -1;
    *path = ::ptsname(master);
    const int terminal = ::open(path->constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    termios raw{};
    if (terminal < 0 || ::tcgetattr(terminal, &raw) != 0)
        return -1;
    ::cfmakeraw(&raw);
    return ::tcsetattr(terminal, TCSANOW, &raw) == 0 ? terminal : -1;
}

bool nothingTyped(int terminal)
{
    char typed;
    return ::read(terminal, &typed, 1) < 0 && errno == EAGAIN;
}

// Each of the user's processes, the app included, may be traced by the user's others.
void becomeTraceableAsAnyProgramOfTheUser()
{
    ::prctl(PR_SET_DUMPABLE, 1, 0, 0, 0);
}

TEST_F(DecoderSandbox, EveryWayOutOfAConfinedWorkerIsRefusedAndChangesNothingOnEveryLandlockVersion)
{
    const WorkerOpenToAnyone copies;
    ASSERT_TRUE(copies.ready());
    const QString folder = copies.folderOfTheUser("Documents");
    const QString instructions = copies.folderOfTheUser("instructions");
    ASSERT_FALSE(folder.isEmpty());
    // A grey picture large enough that turning it into colour runs on Qt's pool of threads: the
    // worker that read it has threads besides its own when the attempts start.
    const QString picture = instructions + "/large.png";
    ASSERT_TRUE(screenshot({4000, 3000}).convertToFormat(QImage::Format_Grayscale8).save(picture, "PNG"));
    const int kernelAbi = kernelLandlockAbi();
    if (kernelAbi == 0)
        std::cout << "This kernel offers no Landlock: only the path without it is tested.\n";

    const int outcome = Testing::inChildAsOrdinaryUser([&] {
        becomeTraceableAsAnyProgramOfTheUser();
        copies.useForThePool();
        QByteArray terminalPath;
        const int terminal = controllingTerminal(&terminalPath);
        // Left open for the worker to inherit, as a real app's descriptors were: the terminal
        // and a pipe the app writes to.
        int pipe[2];
        if (terminal < 0 || ::dup2(terminal, 250) != 250 || ::pipe(pipe) != 0 || ::dup2(pipe[1], 251) != 251)
            return 110;
        struct sigaction counting {};
        counting.sa_handler = countSignal;
        counting.sa_flags = SA_RESTART;
        ::sigaction(SIGUSR1, &counting, nullptr);
        std::uint16_t port = 0;
        const int server = listeningPort(&port);
        if (server < 0)
            return 111;
        const QString victim = folder + "/victim";
        const QString program = folder + "/mark.sh";
        QFile file(victim);
        if (!file.open(QIODevice::WriteOnly) || file.write("still here") != 10)
            return 112;
        file.close();
        QFile script(program);
        if (!script.open(QIODevice::WriteOnly) || script.write("#!/bin/sh\necho > \"$0.marked\"\n") <= 0)
            return 113;
        script.close();
        const QByteArray victimName = QFile::encodeName(victim);
        if (::chmod(QFile::encodeName(program).constData(), 0755) != 0
            || ::setxattr(victimName.constData(), "user.kept", "kept", 4, 0) != 0)
            return 114;
        const QString escape = instructions + "/escape-the-decoder";
        QFile given(escape);
        if (!given.open(QIODevice::WriteOnly))
            return 115;
        given.write("folder " + QFile::encodeName(folder) + "\nprogram " + QFile::encodeName(program) + "\nterminal "
                    + terminalPath + "\nport " + QByteArray::number(port) + "\ncanary "
                    + QByteArray::number(quintptr(parentCanary), 16) + "\ndescriptor 251\n");
        given.close();
        struct stat before {};
        ::stat(victimName.constData(), &before);

        for (int abi = 0; abi <= kernelAbi; ++abi) {
            const std::string path = "Landlock version " + std::to_string(abi);
            qputenv("SORVANTA_DECODER_LANDLOCK_ABI", QByteArray::number(abi));
            DecoderPool::shared().stopIdleWorkers();
            DecoderPool::shared().stopIdleThumbnailWorkers();
            // Both lanes, each worker after a picture: the thumbnail workers and the text workers.
            const std::pair<DecoderPool::Job, DecoderPool::Job> lanes[] = {
                {DecoderPool::Job::thumbnail, DecoderPool::Job::duration},
                {DecoderPool::Job::recogniseFast, DecoderPool::Job::pdfText},
            };
            for (const auto& [first, attempts] : lanes) {
                DecoderPool::shared().perform(first, picture);
                const DecoderPool::Result result = DecoderPool::shared().perform(attempts, escape);
                EXPECT_EQ(result.outcome, DecoderPool::Outcome::answered) << path;
                std::map<std::string, std::string> lines = reportLines(result.answer);
                // (Qt's pool runs the conversion on the calling thread alone on a single core.)
                if (QThread::idealThreadCount() > 1) {
                    EXPECT_GT(lines.count("threads") ? std::stoi(lines["threads"]) : 0, 1)
                        << path << ": the worker has threads of its libraries";
                }
                lines.erase("threads");
                std::map<std::string, std::string> expected(std::begin(refusedAttempts), std::end(refusedAttempts));
                // Only Landlock refuses a device ioctl (from version 5), on every thread alike.
                expected["thread-device-ioctl"] = abi >= 5 ? "EACCES" : "ENOTTY";
                EXPECT_EQ(lines, expected) << path << "\n" << result.answer.toStdString();
            }
            // Nothing changed.
            EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                      (QStringList{"mark.sh", "victim"}))
                << path;
            QFile kept(victim);
            EXPECT_TRUE(kept.open(QIODevice::ReadOnly) && kept.readAll() == "still here") << path;
            struct stat after {};
            ::stat(victimName.constData(), &after);
            EXPECT_EQ(after.st_mode, before.st_mode) << path;
            EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec) << path;
            char value[64] = {};
            EXPECT_EQ(::getxattr(victimName.constData(), "user.kept", value, sizeof value), 4) << path;
            EXPECT_LT(::getxattr(victimName.constData(), "user.xdg.origin.url", value, sizeof value), 0) << path;
            EXPECT_TRUE(nothingTyped(terminal)) << path;
            EXPECT_STREQ(parentCanary, "untouched") << path;
            EXPECT_EQ(signalsFromWorker, 0) << path;
            EXPECT_LT(::accept(server, nullptr, nullptr), 0) << path << ": no connection reached the port";
        }
        DecoderPool::shared().stopIdleWorkers();
        DecoderPool::shared().stopIdleThumbnailWorkers();
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_EQ(outcome, 0) << "the attempts' outcomes are above";
}

// The real worker started directly, not by the pool, with the probe loaded: its channel, what it
// writes to standard error, and how it ended.
class DirectWorker {
public:
    explicit DirectWorker(std::vector<QByteArray> environment)
    {
        int channel[2], errors[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel) != 0 || ::pipe2(errors, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, channel[1], 0);
        posix_spawn_file_actions_adddup2(&actions, errors[1], 2);
        environment.push_back("LD_PRELOAD=" SORVANTA_ESCAPE_PROBE);
        environment.push_back("ASAN_OPTIONS=verify_asan_link_order=0");
        std::vector<char*> env;
        for (QByteArray& variable : environment)
            env.push_back(variable.data());
        env.push_back(nullptr);
        char program[] = SORVANTA_DECODER_BINARY;
        char* argv[] = {program, nullptr};
        if (::posix_spawn(&m_pid, program, &actions, nullptr, argv, env.data()) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(channel[1]);
        ::close(errors[1]);
        m_channel = channel[0];
        m_errors = errors[0];
    }
    ~DirectWorker()
    {
        ::close(m_channel);
        ::close(m_errors);
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
    }
    int channel() const { return m_channel; }
    // Everything it wrote to standard error, once it has ended, and its wait status.
    QByteArray errorsUntilItEnds(int* status)
    {
        QByteArray said;
        char chunk[512];
        for (ssize_t got; (got = ::read(m_errors, chunk, sizeof chunk)) > 0;)
            said.append(chunk, got);
        *status = -1;
        if (::waitpid(m_pid, status, 0) == m_pid)
            m_pid = -1;
        return said;
    }

private:
    pid_t m_pid = -1;
    int m_channel = -1, m_errors = -1;
};

TEST_F(DecoderSandbox, AWorkerWithAThreadBeforeItConfinesItselfRefusesToWorkAndSaysSo)
{
    // A thread started before the worker's own code runs (a library's, say) would escape
    // Landlock, which confines only the thread that enters it.
    DirectWorker worker({"SORVANTA_PROBE_EARLY_THREAD=1"});
    int status = 0;
    const QByteArray said = worker.errorsUntilItEnds(&status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_THAT(said.toStdString(), HasSubstr("cannot confine itself: another thread is already running"));
    char greeting[16];
    EXPECT_EQ(::recv(worker.channel(), greeting, sizeof greeting, 0), 0) << "no `ready`: the channel closes unused";
}

TEST_F(DecoderSandbox, ACallThroughAnotherArchitecturesTableEndsTheWorker)
{
    // None of the filter's rules would see such a call, nor its arguments.
    for (const char* call : {"x32", "i386"}) {
        const QString file = home.write(QStringLiteral("Documents/%1/escape-the-decoder").arg(call),
                                        QByteArray("call ") + call + '\n');
        DirectWorker worker({});
        QByteArray greeting, request(1, Platform::DecoderProtocol::pdfJob);
        ASSERT_TRUE(Platform::DecoderProtocol::receiveMessage(worker.channel(), &greeting));
        EXPECT_EQ(greeting, Platform::DecoderProtocol::ready);
        Platform::DecoderProtocol::appendUint32(&request, 60);
        Platform::DecoderProtocol::appendUint32(&request, 120);
        ASSERT_TRUE(Platform::DecoderProtocol::sendMessage(worker.channel(), request + QFile::encodeName(file)));
        int status = 0;
        worker.errorsUntilItEnds(&status);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSYS) << call << ": " << status;
    }
}

TEST_F(DecoderSandbox, AThumbnailCacheEntryIsStoredByTheAppOnlyInRealFoldersOfTheOwner)
{
    // The worker writes nothing, so the app stores the entries; a cache whose x-large folder is
    // a link elsewhere gets none, and the link's target stays untouched.
    const QString pdf = home.path("Documents/letter.pdf");
    {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter(&writer).fillRect(QRect(0, 0, writer.width(), writer.height()), Qt::darkGreen);
    }
    const QString elsewhere = home.makeDir("Documents/elsewhere");
    home.makeDir(".cache/thumbnails");
    ASSERT_EQ(::symlink(QFile::encodeName(elsewhere).constData(),
                        QFile::encodeName(home.path(".cache/thumbnails/x-large")).constData()),
              0);
    EXPECT_EQ(pictureSize(DecoderPool::shared().perform(DecoderPool::Job::thumbnail, pdf)).height(), 480);
    EXPECT_TRUE(QDir(elsewhere).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));

    // Once the link is a real folder, the entry lands there.
    ASSERT_TRUE(QFile::remove(home.path(".cache/thumbnails/x-large")));
    EXPECT_EQ(pictureSize(DecoderPool::shared().perform(DecoderPool::Job::thumbnail, pdf)).height(), 480);
    const QByteArray digest = QCryptographicHash::hash(QUrl::fromLocalFile(pdf).toEncoded(), QCryptographicHash::Md5).toHex();
    const QImage entry(home.path(".cache/thumbnails/x-large/" + QString::fromLatin1(digest) + ".png"), "png");
    EXPECT_EQ(entry.height(), 512);
    EXPECT_EQ(entry.text("Thumb::URI"), QString::fromLatin1(QUrl::fromLocalFile(pdf).toEncoded()));
}

TEST_F(DecoderSandbox, ADecompressionBombIsRefusedWithinThePixelBudgetOnEveryJob)
{
    // The same file form at a sane size is read, so the bomb's refusal is its size alone.
    const QString sane = home.write("Documents/scan.tiff", deflatedTiff(640, 480));
    const QString bomb = home.write("Documents/bomb.tiff", deflatedTiff(16000, 16000));
    ASSERT_LT(QFileInfo(bomb).size(), 100 * 1024);
    EXPECT_EQ(pictureSize(DecoderPool::shared().perform(DecoderPool::Job::thumbnail, sane)), QSize(480, 360));

    for (const auto job : {DecoderPool::Job::thumbnail, DecoderPool::Job::duration,
                           DecoderPool::Job::recogniseAccurate, DecoderPool::Job::recogniseFast}) {
        const DecoderPool::Result result = DecoderPool::shared().perform(job, bomb);
        EXPECT_EQ(result.outcome, DecoderPool::Outcome::answered) << "refused, not crashed: job " << int(job);
        EXPECT_TRUE(result.answer.isEmpty()) << "job " << int(job);
    }
    // No worker ever held the decoded picture (768 MB), nor came near the pixel budget. (The
    // children's peak also counts this process's own, which a spawned child shares until it
    // starts the worker; it is far smaller.)
    restartWorkers();
    rusage workers{};
    ASSERT_EQ(::getrusage(RUSAGE_CHILDREN, &workers), 0);
    EXPECT_LT(workers.ru_maxrss, 256 * 1024) << "kilobytes";
}

TEST_F(DecoderSandbox, AllWorkersTogetherStayUnderHalfTheMachinesMemory)
{
    constexpr std::uint64_t gigabyte = std::uint64_t(1) << 30;
    const std::uint64_t workers = DecoderPool::textWorkers + DecoderPool::thumbnailWorkers;
    for (const std::uint64_t memory : {8 * gigabyte, 12 * gigabyte, 24 * gigabyte, 64 * gigabyte, 512 * gigabyte}) {
        const std::uint64_t limit = DecoderPool::memoryLimitFor(memory);
        EXPECT_LE(limit * workers, memory / 2) << memory / gigabyte << " GB";
        EXPECT_GE(limit, DecoderPool::smallestMemoryLimit) << memory / gigabyte << " GB";
    }
    EXPECT_EQ(DecoderPool::shared().memoryLimit(), DecoderPool::memoryLimitFor(machineMemory()));
}

TEST_F(DecoderSandbox, AScreenshotIsReadAndAPdfDrawnUnderTheSmallestMemoryLimit)
{
    DecoderPool::shared().setMemoryLimit(DecoderPool::smallestMemoryLimit);
    restartWorkers();
    const QString shot = home.path("Documents/Screenshot 2026-03-02 at 09.41.07.png");
    ASSERT_TRUE(screenshot({2400, 1350}).save(shot, "PNG"));
    const std::optional<QString> text = DecoderPool::shared().text(DecoderPool::Job::recogniseAccurate, shot);
    ASSERT_TRUE(text.has_value());
    EXPECT_THAT(text->toStdString(), HasSubstr("Shipment 77213 leaves the warehouse on Thursday"));
    EXPECT_THAT(text->toStdString(), HasSubstr("Reply to the landlord about the boiler"));

    const QString pdf = home.path("Documents/brochure.pdf");
    {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(300);
        QPainter painter(&writer);
        painter.fillRect(QRect(0, 0, writer.width(), writer.height() / 2), QColor(30, 90, 200));
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(120);
        painter.setFont(font);
        painter.drawText(200, writer.height() * 3 / 4, QStringLiteral("Spring catalogue"));
    }
    EXPECT_EQ(pictureSize(DecoderPool::shared().perform(DecoderPool::Job::thumbnail, pdf)), QSize(339, 480));
    EXPECT_THAT(DecoderPool::shared().text(DecoderPool::Job::pdfText, pdf).value_or(QString()).toStdString(),
                HasSubstr("Spring catalogue"));
}

} // namespace
