#pragma once
// Work shared among threads: as many as the process may run on at once (its CPU affinity),
// and a memory budget that the pictures being decoded at the same time share, so that peak
// memory does not grow with the number of cores.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>

#include "authoring/decode_budget.h"

namespace slideshow {

// The default budget for pictures being decoded at once.
inline constexpr std::uint64_t defaultDecodeBudget = std::uint64_t{512} << 20;

// The value of --memory: whole MiB, 16 to 1048576 (1 TiB), as bytes.
std::optional<std::uint64_t> parseMemoryBudget(std::string_view mebibytes);

// The CPUs this process may run on (its affinity: sched_getaffinity, GetProcessAffinityMask),
// at least 1.
std::size_t usableCores();

// Runs work on the calling thread and on up to workers - 1 more; returns once all have
// returned. A thread that can't be started means fewer workers, never a failure.
void runOnWorkers(std::size_t workers, const std::function<void()>& work);

class MemoryBudget final : public DecodeBudget {
public:
    explicit MemoryBudget(std::uint64_t bytes = defaultDecodeBudget) : limit_(bytes) {}

    // Waits until bytes fit beside what others hold; a share larger than the whole budget
    // waits until it is alone.
    void take(std::uint64_t bytes) override;
    void give(std::uint64_t bytes) override;

private:
    std::mutex mutex_;
    std::condition_variable freed_;
    std::uint64_t limit_;
    std::uint64_t used_ = 0;
};

}  // namespace slideshow
