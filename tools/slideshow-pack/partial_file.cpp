#include "partial_file.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace slideshow {

namespace {

constexpr int cleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The one partial file of the process, for the signal handler: a fixed buffer, since the
// handler may only make async-signal-safe calls.
char pendingName[4096];
volatile sig_atomic_t pending = 0;
struct sigaction previous[std::size(cleanedSignals)];

void removePartial(int signal) {
    if (pending) ::unlink(pendingName);
    pending = 0;
    // End as the signal asks: the default action, raised again once the handler returns.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    ::sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
}

sigset_t blockCleanedSignals() {
    sigset_t set, old;
    ::sigemptyset(&set);
    for (const int signal : cleanedSignals) ::sigaddset(&set, signal);
    ::pthread_sigmask(SIG_BLOCK, &set, &old);
    return old;
}

}  // namespace

PartialFile::PartialFile(const std::filesystem::path& path) : file_(-1) {
    std::string name = path.string() + ".partial-XXXXXX";
    if (name.size() >= sizeof pendingName) {
        errno = ENAMETOOLONG;
        return;
    }
    // Signals wait while the file is made and registered, so none can leave it behind.
    const sigset_t old = blockCleanedSignals();
    file_ = ::mkstemp(name.data());
    if (file_ >= 0) {
        name_ = name;
        std::memcpy(pendingName, name.c_str(), name.size() + 1);
        pending = 1;
        registered_ = true;
        struct sigaction action {};
        action.sa_handler = removePartial;
        ::sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < std::size(cleanedSignals); ++i) {
            ::sigaction(cleanedSignals[i], &action, &previous[i]);
        }
    }
    const int error = errno;
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    errno = error;
}

PartialFile::~PartialFile() {
    if (!registered_) return;
    const sigset_t old = blockCleanedSignals();
    if (file_ >= 0) ::close(file_);
    if (!committed_) ::unlink(name_.c_str());
    pending = 0;
    for (std::size_t i = 0; i < std::size(cleanedSignals); ++i) {
        ::sigaction(cleanedSignals[i], &previous[i], nullptr);
    }
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

bool PartialFile::valid() const { return file_ >= 0; }

bool PartialFile::close() {
    const int fd = file_;
    file_ = -1;
    return ::close(fd) == 0;
}

bool PartialFile::commit(const std::filesystem::path& target) {
    const sigset_t old = blockCleanedSignals();
    committed_ = ::rename(name_.c_str(), target.c_str()) == 0;
    const int error = errno;
    if (committed_) pending = 0;
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    errno = error;
    return committed_;
}

}  // namespace slideshow
