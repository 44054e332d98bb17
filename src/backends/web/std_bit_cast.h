#pragma once
// The C++ library of the Emscripten release Debian ships (3.1.6) has no std::bit_cast. The
// web tree includes this header first in every file, giving std::bit_cast from the compiler's
// built-in where the library lacks it.

#include <version>

#if !defined(__cpp_lib_bit_cast)
#include <bit>
#include <type_traits>

namespace std {

template <class To, class From>
    requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
             is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

}  // namespace std
#endif
