// The cores this process may run on, from its affinity (taskset, a container's CPU set).

#include "work_sharing.h"

#include <sched.h>

#include <thread>

namespace slideshow {

std::size_t usableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) return static_cast<std::size_t>(count);
    }
    const unsigned reported = std::thread::hardware_concurrency();
    return reported > 0 ? reported : 1;
}

}  // namespace slideshow
