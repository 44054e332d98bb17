/*
 * Maps the program's file in the constructor and unmaps it in the destructor; a failure at any
 * step leaves the members at their defaults, an empty view.
 */
#include "platform/qt/own_executable.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace slideshow {

OwnExecutable::OwnExecutable() {
    const int fd = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_size > 0) {
        void* map = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE,
                           fd, 0);
        // The members are set together, so a non-null data_ tells the destructor that size_ is the
        // mapped length.
        if (map != MAP_FAILED) {
            data_ = static_cast<const std::uint8_t*>(map);
            size_ = static_cast<std::size_t>(info.st_size);
        }
    }
    ::close(fd);
}

OwnExecutable::~OwnExecutable() {
    if (data_) ::munmap(const_cast<std::uint8_t*>(data_), size_);
}

}  // namespace slideshow
