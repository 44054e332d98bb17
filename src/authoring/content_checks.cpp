/*
 * Turns the outcome of decoding a slide's picture or sound clip into text for a person. Both
 * checks refuse input too long for the decoder's signed length, run the decoder, then put its
 * failure code into words. A clip check returns just the error text, while a picture check can
 * also carry warnings; in both, an empty error means the data decoded.
 */
#include "authoring/content_checks.h"

#include <cstdint>
#include <cstdio>

#include <memory>
#include <vector>

#include "mpeg/id3_tags.h"
#include "mpeg/stream_summary.h"
#include "picture/jpeg_decoder.h"
#include "stream/memory_stream.h"

namespace slideshow {

namespace {

std::string megapixels(std::int64_t pixels) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f megapixels", static_cast<double>(pixels) / 1e6);
    return text;
}

// The limit is on the pixel count, which the sides alone would not tell.
std::string tooLargeText(const JpegDecodeResult& decoded) {
    // Widened before multiplying: sides of 65535x65535 give 4294836225 pixels, more than 32 bits
    // hold.
    const std::int64_t pixels = std::int64_t{decoded.storedWidth} * decoded.storedHeight;
    return "the picture is " + std::to_string(decoded.storedWidth) + "x" +
           std::to_string(decoded.storedHeight) + ", " + megapixels(pixels) +
           "; the players show at most " + megapixels(maxPixelCount) +
           " (as many as 8192x8192 has)";
}

std::string describeFailure(const JpegDecodeResult& decoded) {
    // The stored size is the one the file declares, so it can be named even though no pixels came
    // out.
    const std::string size =
        std::to_string(decoded.storedWidth) + "x" + std::to_string(decoded.storedHeight);
    switch (decoded.failure) {
        case JpegFailure::none: return {};
        case JpegFailure::notJpeg: return "not a JPEG picture (no start-of-image marker)";
        case JpegFailure::damagedHeader:
            return "JPEG picture does not decode: its header is damaged or holds no picture";
        case JpegFailure::twelveBitSamples: return "12-bit JPEG samples are not supported";
        case JpegFailure::unsupportedComponents:
            return "JPEG picture does not decode: " + std::to_string(decoded.components) +
                   " colour components can't be shown";
        case JpegFailure::tooLarge: return tooLargeText(decoded);
        case JpegFailure::noMemory: return "not enough memory to decode the " + size + " picture";
        case JpegFailure::libraryError:
            return "JPEG picture does not decode: the JPEG library gave up reading its data";
    }
    // Each case above returns, so this is reached only by a failure value that the switch does not
    // list.
    return "JPEG picture does not decode";
}

}  // namespace

// Error and warnings are filled independently, so a caller must look at both: a picture with
// warnings alone has an empty error.
PictureCheck reviewDecode(const JpegDecodeResult& decoded) {
    PictureCheck check;
    check.error = describeFailure(decoded);
    // Truncation takes precedence: when it is set, the count of damaged places is not reported.
    if (decoded.truncated) {
        check.warnings.push_back("truncated: the picture's data ends early");
    } else if (decoded.warnings > 0) {
        check.warnings.push_back("corrupt data: the JPEG library stepped over " +
                                 std::to_string(decoded.warnings) +
                                 (decoded.warnings == 1 ? " damaged place" : " damaged places") +
                                 "; parts of the picture may show wrong");
    }
    return check;
}

PictureCheck checkPicture(std::span<const std::uint8_t> picture) {
    // Must come before the cast below: 2147483647 bytes still fit the signed 32-bit length, one
    // more would not.
    if (picture.size() > std::size_t{INT32_MAX}) return {"JPEG picture too large", {}};
    // Decoded exactly as the player decodes it, so what passes here shows on screen.
    return reviewDecode(decodeJpeg(picture.data(), static_cast<std::int32_t>(picture.size())));
}

// Returns an empty string when the clip decodes. The description may be null and is written only
// on success, so after an error it keeps its former value.
std::string checkClip(std::span<const std::uint8_t> clip, std::string* description) {
    // Decoded exactly as the player decodes it: ID3v2 tags stepped over, 16-bit, full rate.
    // The decoder's tables are computed once and read-only, so slides loading on several
    // threads may check their clips at the same time.
    const std::span<const std::uint8_t> audio = skipId3Tags(clip);
    if (audio.empty()) return "no MPEG audio after the ID3v2 tags";
    // Measured after the tags are skipped, so their bytes do not count towards the limit.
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
