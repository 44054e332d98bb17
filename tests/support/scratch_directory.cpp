/*
 * A function-local static makes the folder on the first call and deletes it with its contents at
 * normal process exit.
 */
#include "support/scratch_directory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

#include <unistd.h>

namespace slideshow::test {

namespace {

class ScratchDirectory {
public:
    ScratchDirectory() {
        std::string pattern =
            (std::filesystem::path(::testing::TempDir()) / "slideshow-tests-XXXXXX").string();
        // mkdtemp replaces the X's in place, so pattern holds the real name only after this call.
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        path = pattern;
    }
    ~ScratchDirectory() {
        // The error_code overload reports failure without throwing, which would terminate the
        // process from a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

}  // namespace

const std::filesystem::path& scratchDirectory() {
    static const ScratchDirectory directory;
    return directory.path;
}

}  // namespace slideshow::test
