#include "content_checks.h"

#include <cstdint>

#include <memory>
#include <vector>

#include "mpeg/stream_summary.h"
#include "picture/jpeg_decoder.h"
#include "sound/id3_tags.h"
#include "sound/memory_stream.h"

namespace slideshow {

std::string checkPicture(std::span<const std::uint8_t> picture) {
    if (picture.size() < 2 || picture[0] != 0xFF || picture[1] != 0xD8) {
        return "not a JPEG picture (no start-of-image marker)";
    }
    if (picture.size() > std::size_t{INT32_MAX}) return "JPEG picture too large";
    // Decoded exactly as the player decodes it, so what passes here shows on screen.
    std::int32_t width = 0, height = 0;
    if (!decodeJpegToPixels(picture.data(), static_cast<std::int32_t>(picture.size()), width, height)) {
        return "JPEG picture does not decode (damaged, unsupported, or over " +
               std::to_string(maxPixelCount) + " pixels)";
    }
    return {};
}

std::string checkClip(std::span<const std::uint8_t> clip, std::string* description) {
    // Decoded exactly as the player decodes it: ID3v2 tags stepped over, 16-bit, full rate.
    const std::span<const std::uint8_t> audio = skipId3Tags(clip);
    if (audio.empty()) return "no MPEG audio after the ID3v2 tags";
    if (audio.size() > std::size_t{INT32_MAX}) return "MPEG audio clip too large";
    MemoryStream input;
    input.open(audio.data(), static_cast<int>(audio.size()));
    const StreamSummary summary = summariseStream(input, true);
    if (!summary.decodable) {
        return std::string("MPEG audio clip does not decode: ") +
               describeProbeFailure(summary.failure);
    }
    if (description != nullptr) *description = describeSummary(summary);
    return {};
}

}  // namespace slideshow
