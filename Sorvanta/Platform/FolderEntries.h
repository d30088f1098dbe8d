#pragma once

// What the folder walks share: reading a folder's listing and looking at its entries. Used by
// FolderWalker only.

#include "Sorvanta/Platform/FolderWalker.h"

#include <climits>
#include <optional>
#include <string>
#include <vector>

namespace Sorvanta::Platform::Walking {

// One folder's entries, sorted by name, names that are not UTF-8 left out.
struct Listing {
    std::vector<std::string> raw;
    std::vector<unsigned char> types; // d_type; DT_UNKNOWN when the filesystem does not say
    QStringList names;
};

// Reads the whole listing of an open folder handle, which stays open; nothing when the listing
// fails part way (a partial listing would pass files over silently).
std::optional<Listing> readListing(int fd);

// Exactly as long as needed: the catalogue keeps one such path per folder, shared by its files.
QString childPath(const QString& folder, const QString& name);

// A path the system cannot take whole (with its terminating zero) names nothing: a file there
// could never be opened, trashed or moved by path afterwards.
constexpr size_t pathLimit = PATH_MAX;

// The device and inode of an open handle.
std::optional<FileIdentity> identityOf(int fd);

// What one entry of a listed folder is to the walk.
enum class Entry { passedOver, file, folder };

// Looks at entry `i` of the folder open at `fd` (its path `path`, `pathBytes` long in UTF-8):
// a regular file is filled into `file`; `bytes` is the length of the entry's path.
Entry lookAt(int fd, const QString& path, size_t pathBytes, const Listing& listing, size_t i, bool top,
             WalkedFile& file, size_t& bytes);

// A subfolder opened and listed, as the visitor is asked about it.
struct OpenedFolder {
    int fd = -1;
    Listing listing;
    WalkedFolder folder;
};

// Opens entry `i` of the folder open at `parentFd`; nothing when it cannot be opened or listed.
std::optional<OpenedFolder> openFolder(int parentFd, const QString& parentPath, const Listing& parent, size_t i);

// The walk on `helpers` threads besides the caller's (see ParallelFolderWalk.cpp) of the folder
// open at `rootFd`, which stays open.
void walkOnThreads(FolderVisitor& visitor, int helpers, int rootFd, const QString& path, Listing listing);

} // namespace Sorvanta::Platform::Walking
