#pragma once
// JPEG files changed segment by segment, for damaged and unusual pictures.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace slideshow::test {

// The JPEG with its baseline start-of-frame segment changed by change(bytes, marker offset).
template <typename Change>
std::vector<std::uint8_t> withFrame(std::vector<std::uint8_t> jpeg, Change change) {
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            change(jpeg, i);
            break;
        }
    }
    return jpeg;
}

}  // namespace slideshow::test
