/*
 * Runs work on several threads and limits the memory they hold together. A worker calls take
 * before using memory and give with the same amount afterwards.
 */
#include "work_sharing.h"

#include <exception>
#include <thread>
#include <vector>

namespace slideshow {

// Takes 16 MiB to 1 TiB: "512" gives 512 << 20 = 536870912 bytes.
std::optional<std::uint64_t> parseMemoryBudget(std::string_view mebibytes) {
    if (mebibytes.empty() || mebibytes.size() > 7) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : mebibytes) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value < 16 || value > (std::uint64_t{1} << 20)) return std::nullopt;
    return value << 20;
}

void runOnWorkers(std::size_t workers, const std::function<void()>& work) {
    std::vector<std::jthread> threads;
    // Starts at 1 because the calling thread is a worker too. The jthreads join when threads goes
    // out of scope, so work's captures stay valid until all have finished.
    for (std::size_t i = 1; i < workers; ++i) {
        try {
            threads.reserve(workers - 1);
            threads.emplace_back(work);
        } catch (const std::exception&) {
            break;  // no more threads (or no memory for one): the ones running do the work
        }
    }
    work();
}

void MemoryBudget::take(std::uint64_t bytes) {
    std::unique_lock lock(mutex_);
    // A request above the whole limit is let through once nothing else is held; otherwise it would
    // wait forever.
    freed_.wait(lock, [&] { return used_ == 0 || used_ + bytes <= limit_; });
    used_ += bytes;
}

void MemoryBudget::give(std::uint64_t bytes) {
    {
        std::lock_guard lock(mutex_);
        used_ -= bytes;
    }
    // Waiters want different amounts, so all are woken to check again.
    freed_.notify_all();
}

}  // namespace slideshow
