#pragma once
// A folder of this test process's own for the files a test writes.

#include <filesystem>

namespace slideshow::test {

// Made on first use and removed when the process ends. Tests run in parallel processes, so
// the files they write must not share a path with another process.
const std::filesystem::path& scratchDirectory();

}  // namespace slideshow::test
