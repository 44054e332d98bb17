#include "clip_kind.h"

namespace slideshow {

namespace {

// Size of the ID3v2 tag at the start of bytes, 0 when there is none.
std::size_t id3v2TagSize(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 10 || bytes[0] != 'I' || bytes[1] != 'D' || bytes[2] != '3') {
        return 0;
    }
    std::size_t size = 0;
    for (int i = 6; i < 10; ++i) {
        size = size << 7 | (bytes[i] & 0x7F);  // "synchsafe": seven bits per byte
    }
    const bool hasFooter = (bytes[5] & 0x10) != 0;
    return 10 + size + (hasFooter ? 10 : 0);
}

}  // namespace

const char* clipExtension(std::span<const std::uint8_t> clip) {
    for (std::size_t tag = id3v2TagSize(clip); tag != 0 && tag <= clip.size();
         tag = id3v2TagSize(clip)) {
        clip = clip.subspan(tag);
    }
    if (clip.size() >= 2 && clip[0] == 0xFF && (clip[1] & 0xE0) == 0xE0) {
        switch ((clip[1] >> 1) & 3) {
            case 3: return ".mp1";
            case 2: return ".mp2";
            default: break;
        }
    }
    return ".mp3";
}

}  // namespace slideshow
