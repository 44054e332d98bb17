// The Windows player is built without exceptions and throws nothing, but the static C++
// runtime's defaults still link the whole exception machinery: operator new throws
// std::bad_alloc, the containers' error helpers throw std::length_error and its kin (with
// the old copy-on-write string for their messages), and the default terminate handler
// prints the thrown type's demangled name through MinGW's printf. That is about a third of
// the bare player. Here the allocation functions and those helpers end the program on the
// spot instead, which is what an exception escaping code built with -fno-exceptions does
// anyway; a GUI program has no console to print the message on.

#include <cstddef>
#include <cstdlib>
#include <new>

#include <malloc.h>

namespace {

[[noreturn]] void outOfMemory() { std::abort(); }

void* allocate(std::size_t size) {
    void* block = std::malloc(size ? size : 1);
    if (!block) outOfMemory();
    return block;
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    void* block = _aligned_malloc(size ? size : 1, static_cast<std::size_t>(alignment));
    if (!block) outOfMemory();
    return block;
}

}  // namespace

// The replaceable global allocation and deallocation functions, all of them, so that none
// comes from the runtime. Aligned blocks come from _aligned_malloc and go back to
// _aligned_free, as msvcrt requires.
void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return _aligned_malloc(size ? size : 1, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment,
                     const std::nothrow_t&) noexcept {
    return _aligned_malloc(size ? size : 1, static_cast<std::size_t>(alignment));
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { _aligned_free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { _aligned_free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    _aligned_free(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    _aligned_free(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    _aligned_free(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    _aligned_free(block);
}

// The error helpers that libstdc++'s headers call where the standard says "throws" (a
// string or vector past max_size(), std::call_once failing to start, ...). Each of them is
// a programming error or exhausted memory here; none is recovered from.
namespace std {
void __throw_bad_alloc() { outOfMemory(); }
void __throw_bad_array_new_length() { outOfMemory(); }
void __throw_length_error(const char*) { std::abort(); }
void __throw_logic_error(const char*) { std::abort(); }
void __throw_out_of_range(const char*) { std::abort(); }
void __throw_out_of_range_fmt(const char*, ...) { std::abort(); }
void __throw_invalid_argument(const char*) { std::abort(); }
void __throw_system_error(int) { std::abort(); }
void __throw_bad_function_call() { std::abort(); }
}  // namespace std

// The default terminate handler, replaced by one that prints nothing, so that the runtime's
// demangler and printf stay out of the player.
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx
