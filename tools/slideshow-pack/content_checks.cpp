/*
 * Judges a slide's picture or clip by running a decoder over it and turning a refusal into a
 * message. A picture has to begin with the JPEG marker and then decode to pixels, of which nothing
 * is kept. A clip has its ID3v2 tags skipped, has to open as MPEG audio, and is then read through
 * in blocks.
 */
#include "content_checks.h"

#include <cstdint>

#include <memory>
#include <vector>

#include "mpeg/mpeg_audio_decoder.h"
#include "picture/jpeg_decoder.h"
#include "sound/id3_tags.h"
#include "sound/memory_stream.h"

namespace slideshow {

PictureCheck checkPicture(std::span<const std::uint8_t> picture) {
    // The size is tested first, so the two marker bytes are read only when they exist; an empty
    // file gets this message too.
    if (picture.size() < 2 || picture[0] != 0xFF || picture[1] != 0xD8) {
        return {"not a JPEG picture (no start-of-image marker)", {}};
    }
    // The decoder takes a signed 32-bit length, which a larger size would not fit.
    if (picture.size() > std::size_t{INT32_MAX}) return {"JPEG picture too large", {}};
    // Decoded exactly as the player decodes it, so what passes here shows on screen.
    std::int32_t width = 0, height = 0;
    if (!decodeJpegToPixels(picture.data(), static_cast<std::int32_t>(picture.size()), width, height)) {
        return {"JPEG picture does not decode (damaged, unsupported, or over " +
                    std::to_string(maxPixelCount) + " pixels)",
                {}};
    }
    return {};
}

std::string checkClip(std::span<const std::uint8_t> clip) {
    // Decoded exactly as the player decodes it: ID3v2 tags stepped over, 16-bit, full rate.
    const std::span<const std::uint8_t> audio = skipId3Tags(clip);
    if (audio.empty()) return "no MPEG audio after the ID3v2 tags";
    if (audio.size() > std::size_t{INT32_MAX}) return "MPEG audio clip too large";
    MemoryStream input;
    input.open(audio.data(), static_cast<int>(audio.size()));
    const auto decoder = std::make_unique<MpegAudioDecoder>();
    int sampleRate = 0, stereo = 0;
    if (decoder->openDecoder(input, sampleRate, stereo, 1, 0, 0) != 0) {
        return "MPEG audio clip does not decode (it must begin with a frame header of Layer I, "
               "II or III; free format is not supported)";
    }
    std::vector<std::uint8_t> pcm(MpegAudioDecoder::pcmBlockCapacity);
    const int chunk = static_cast<int>(pcm.size());
    // Each block overwrites the one before; a read that gives less than a full block ends the
    // loop.
    while (decoder->read(pcm.data(), chunk) == chunk) {
    }
    return {};
}

}  // namespace slideshow
