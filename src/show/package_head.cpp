/*
 * Compares a file's first word with its length, and wraps a head that was read alone so that it
 * still reports the whole file's length.
 */
#include "show/package_head.h"

namespace slideshow {

namespace {

class HeadBytes final : public FileBytes {
public:
    HeadBytes(std::vector<std::uint8_t> head, std::uint64_t fileSize)
        : head_(std::move(head)), fileSize_(fileSize) {}
    std::span<const std::uint8_t> bytes() const override { return head_; }
    std::uint64_t fileSize() const override { return fileSize_; }

private:
    std::vector<std::uint8_t> head_;
    std::uint64_t fileSize_;
};

}  // namespace

bool headMatchesFileSize(std::span<const std::uint8_t> head, std::uint64_t fileSize) {
    if (head.size() < 4) return true;
    // The top byte is widened before its shift; as a signed int, 0x80 or more would turn negative
    // and spread into the upper 32 bits.
    const std::uint64_t declared = head[0] | head[1] << 8 | head[2] << 16 |
                                   static_cast<std::uint32_t>(head[3]) << 24;
    return declared == fileSize;
}

FileBytesPtr headOnlyBytes(std::vector<std::uint8_t> head, std::uint64_t fileSize) {
    return std::make_unique<HeadBytes>(std::move(head), fileSize);
}

}  // namespace slideshow
