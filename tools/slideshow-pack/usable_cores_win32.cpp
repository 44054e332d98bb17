// The cores this process may run on, from its affinity mask (start /affinity, a job object).

#include "work_sharing.h"

#include <windows.h>

#include <bitset>
#include <thread>

namespace slideshow {

std::size_t usableCores() {
    DWORD_PTR process = 0, system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system)) {
        const std::size_t count = std::bitset<sizeof(DWORD_PTR) * 8>(process).count();
        if (count > 0) return count;
    }
    const unsigned reported = std::thread::hardware_concurrency();
    return reported > 0 ? reported : 1;
}

}  // namespace slideshow
