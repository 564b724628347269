/*
 * Finds, makes and checks the per-user folders that pages are written to inside a shared temporary
 * root. A caller first passes the root's stat to isTrustworthyRoot, then opens a folder in it with
 * openPrivateFolder, which judges the opened descriptor and not the name, and asks resolvedPath
 * for a path that still leads to that descriptor. When the usual folder can't be used,
 * derivedFolderNames gives repeatable substitutes and makeFreshFolder a random one. No state is
 * kept between calls; failures come back as an invalid descriptor, an empty string or nullopt.
 */
#include "platform/posix/private_folder.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include <sys/random.h>

namespace quillora::posix {

namespace {

constexpr std::string_view letters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// pathFits counts on this length plus the dash (13), and derivedFolderNames fills it in two equal
// halves, so it must stay even and change together with them.
constexpr std::size_t freshLetters = 12;

// Only the permission bits of group and others count: 0700 and 0500 pass, 0710 fails. Missing
// owner bits are left to openPrivateFolder.
bool isPrivateFolder(const struct stat& st) {
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t point = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            point = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            point = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            point = lead & 0x07;
        } else {
            return false;
        }
        // i is below the size here, so the subtraction can't wrap; a sequence cut off at the end
        // is refused before its bytes are read.
        if (text.size() - i < length) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            point = (point << 6) | (next & 0x3F);
        }
        // Refuses overlong forms, surrogates and values past the last code point: E0 80 80 decodes
        // to 0, below 0x800; ED A0 80 gives 0xD800; F4 90 80 80 gives 0x110000.
        const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (point < smallest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

// The 64-bit FNV-1a hash: the same on every run and every machine.
std::uint64_t fnv1a(const void* data, std::size_t size) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= static_cast<const unsigned char*>(data)[i];
        hash *= 1099511628211ULL;
    }
    return hash;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

// Mode 0755 passes, 1777 passes by its sticky bit, 0777 and 0775 fail: without that bit, other
// writers could rename or remove this user's folder.
bool isTrustworthyRoot(const struct stat& st) {
    if (!S_ISDIR(st.st_mode)) {
        return false;
    }
    if (st.st_uid != ::geteuid() && st.st_uid != 0) {
        return false;
    }
    const bool sharedForWriting = (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    return !sharedForWriting || (st.st_mode & S_ISVTX) != 0;
}

std::optional<std::string> resolvedPath(int fd, const std::string& spelled) {
    std::string path;
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    std::string buffer(4096, '\0');
    const ssize_t length = ::readlink(link.c_str(), buffer.data(), buffer.size());
    // readlink cuts a long target short without an error, so a completely filled buffer counts as
    // truncated and realpath is asked instead.
    if (length > 0 && static_cast<std::size_t>(length) < buffer.size()) {
        path.assign(buffer.data(), static_cast<std::size_t>(length));
    } else {
        const std::unique_ptr<char, decltype(&std::free)> real(::realpath(spelled.c_str(), nullptr),
                                                               &std::free);
        if (!real) {
            return std::nullopt;
        }
        path = real.get();
    }
    struct stat opened {};
    struct stat named {};
    // The path is only text and may be stale after a rename or removal, so it must lead to the
    // same device and inode as the open descriptor.
    if (path.empty() || path.front() != '/' || !isValidUtf8(path) || ::fstat(fd, &opened) != 0 ||
        ::stat(path.c_str(), &named) != 0 || !sameFile(opened, named)) {
        return std::nullopt;
    }
    return path;
}

Descriptor openPrivateFolder(int root, const std::string& name) {
    Descriptor folder(
        ::openat(root, name.c_str(), directoryAccess | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.valid()) {
        return folder;
    }
    struct stat st {};
    if (::fstat(folder.get(), &st) != 0 || !isPrivateFolder(st)) {
        return Descriptor(-1);
    }
    // Relies on the caller having passed the root through isTrustworthyRoot. The second fstat goes
    // through the descriptor, proving that the change by name reached the opened folder.
    if ((st.st_mode & S_IRWXU) != S_IRWXU) {
        // The folder is this user's and closed to everyone else, and in a
        // root where only its owner may rename it, so the name still leads
        // to the folder just checked.
        if (::fchmodat(root, name.c_str(), S_IRWXU, 0) != 0 || ::fstat(folder.get(), &st) != 0 ||
            !isPrivateFolder(st) || (st.st_mode & S_IRWXU) != S_IRWXU) {
            return Descriptor(-1);
        }
    }
    return folder;
}

std::string makeFreshFolder(int root) {
    constexpr int attempts = 32;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        unsigned char random[freshLetters];
        if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
            return {};
        }
        std::string name = privateFolderName() + '-';
        for (const unsigned char byte : random) {
            name += letters[byte % letters.size()];
        }
        // mkdirat fails with EEXIST on anything at the name, even a dangling link, so success
        // means a new folder. Only that error is worth another draw; after others the caller reads
        // errno.
        if (::mkdirat(root, name.c_str(), S_IRWXU) == 0) {
            return name;
        }
        if (errno != EEXIST) {
            return {};
        }
    }
    return {};
}

bool isFreshFolderName(const std::string& name) {
    const std::string prefix = privateFolderName() + "-";
    // For user 1000 the prefix has 14 characters, so only 26-character names match; derived names
    // match as well as random ones.
    return name.size() == prefix.size() + freshLetters && name.starts_with(prefix) &&
           name.find_first_not_of(letters, prefix.size()) == std::string::npos;
}

std::vector<std::string> derivedFolderNames(const struct stat& root, uid_t user) {
    // Enough to get past a few that another user made under such names.
    constexpr unsigned most = 4;
    std::vector<std::string> names;
    for (unsigned k = 0; k < most; ++k) {
        std::string name = "quillora-" + std::to_string(user) + '-';
        for (unsigned half = 0; half < 2; ++half) {
            // Every element is 64 bits wide, so no padding bytes enter the hash. Each half has its
            // own hash because twelve letters of 62 kinds hold more than 64 bits.
            const std::uint64_t seed[] = {user, static_cast<std::uint64_t>(root.st_dev),
                                          static_cast<std::uint64_t>(root.st_ino), k, half};
            std::uint64_t hash = fnv1a(seed, sizeof seed);
            for (std::size_t i = 0; i < freshLetters / 2; ++i) {
                // Takes base-62 digits, lowest first: a hash of 200 would give 14, 3, 0, 0, 0, 0,
                // or "ODAAAA".
                name += letters[hash % letters.size()];
                hash /= letters.size();
            }
        }
        names.push_back(std::move(name));
    }
    return names;
}

} // namespace quillora::posix
