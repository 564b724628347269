#pragma once

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace quillora::posix {

// Closes its descriptor when it goes out of scope.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&&) = delete;
    ~Descriptor() { reset(); }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

    // Closes now and reports whether the close succeeded. On Linux the
    // descriptor is gone even when close fails with EINTR, so it is never
    // closed twice.
    bool reset() {
        if (fd_ < 0) {
            return true;
        }
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 || errno == EINTR;
    }

  private:
    int fd_;
};

// Directories are opened only to name files relative to them and to fstat
// them. O_PATH needs no read permission on the directory itself, so a folder
// that this user cannot read is still opened, checked and refused on what it
// is, not on what this process happens to be allowed to do with it.
#ifdef O_PATH
constexpr int directoryAccess = O_PATH;
#else
constexpr int directoryAccess = O_RDONLY;
#endif

} // namespace quillora::posix
