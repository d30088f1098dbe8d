#include "Sorvanta/Platform/Decoder/Landlock.h"

#include <cstdint>

#include <linux/landlock.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Sorvanta::Decoder {

namespace {

// The rights by version, as the kernel numbers them; Debian 12's headers stop at version 2.
constexpr std::uint64_t fsExecute = 1ULL << 0, fsWriteFile = 1ULL << 1, fsRemoveDir = 1ULL << 4,
                        fsRemoveFile = 1ULL << 5, fsMakeChar = 1ULL << 6, fsMakeDir = 1ULL << 7,
                        fsMakeReg = 1ULL << 8, fsMakeSock = 1ULL << 9, fsMakeFifo = 1ULL << 10,
                        fsMakeBlock = 1ULL << 11, fsMakeSym = 1ULL << 12;
constexpr std::uint64_t fsRefer = 1ULL << 13;    // version 2
constexpr std::uint64_t fsTruncate = 1ULL << 14; // version 3
constexpr std::uint64_t netBindTcp = 1ULL << 0, netConnectTcp = 1ULL << 1; // version 4
constexpr std::uint64_t fsIoctlDev = 1ULL << 15; // version 5
constexpr std::uint64_t scopeAbstractUnixSocket = 1ULL << 0, scopeSignal = 1ULL << 1; // version 6

// The ruleset's attributes as of version 6; older kernels are handed the part they know.
struct RulesetAttributes {
    std::uint64_t handledAccessFs = 0;
    std::uint64_t handledAccessNet = 0;
    std::uint64_t scoped = 0;
};

std::size_t attributesSize(int abi)
{
    if (abi >= 6)
        return sizeof(RulesetAttributes);
    return abi >= 4 ? 2 * sizeof(std::uint64_t) : sizeof(std::uint64_t);
}

RulesetAttributes refusedRights(int abi)
{
    RulesetAttributes ruleset;
    ruleset.handledAccessFs = fsExecute | fsWriteFile | fsRemoveDir | fsRemoveFile | fsMakeChar | fsMakeDir
        | fsMakeReg | fsMakeSock | fsMakeFifo | fsMakeBlock | fsMakeSym;
    if (abi >= 2)
        ruleset.handledAccessFs |= fsRefer;
    if (abi >= 3)
        ruleset.handledAccessFs |= fsTruncate;
    if (abi >= 4)
        ruleset.handledAccessNet = netBindTcp | netConnectTcp;
    if (abi >= 5)
        ruleset.handledAccessFs |= fsIoctlDev;
    if (abi >= 6)
        ruleset.scoped = scopeAbstractUnixSocket | scopeSignal;
    return ruleset;
}

} // namespace

int landlockAbi()
{
    const long abi = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    return abi > 0 ? int(abi) : 0;
}

bool enterLandlock(int abi)
{
    // A ruleset with no rules: every handled right is refused on every path.
    const RulesetAttributes ruleset = refusedRights(abi);
    const int fd = int(::syscall(SYS_landlock_create_ruleset, &ruleset, attributesSize(abi), 0));
    if (fd < 0)
        return false;
    const bool entered = ::syscall(SYS_landlock_restrict_self, fd, 0) == 0;
    ::close(fd);
    return entered;
}

} // namespace Sorvanta::Decoder
