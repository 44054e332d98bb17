/*
 * Finds the ICC profile in a JPEG and uses LittleCMS to convert decoded pixels from it to sRGB.
 * embeddedColourProfile joins the profile from its APP2 pieces; its result can be passed to
 * convertToSrgb, which rewrites the pixel buffer in place. Neither throws for a bad profile: the
 * first returns an empty vector, the second reports unsupported. The library's handles are held in
 * unique_ptrs, so early returns release them.
 */
#include "colour_profile.h"

#include <lcms2.h>

#include <cstring>
#include <memory>

#include "picture/pixel_buffer.h"

namespace slideshow {

namespace {

constexpr char iccTag[] = "ICC_PROFILE";  // with its NUL, 12 bytes
constexpr std::size_t iccTagSize = sizeof iccTag;

struct ProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

struct TransformDeleter {
    void operator()(void* transform) const { cmsDeleteTransform(transform); }
};
using Transform = std::unique_ptr<void, TransformDeleter>;

}  // namespace

// Walks the marker segments up to the scan and files each piece under its sequence number, so
// pieces may come in any order. Empty means no profile, or one whose pieces are inconsistent or
// incomplete.
std::vector<std::uint8_t> embeddedColourProfile(std::span<const std::uint8_t> jpeg) {
    std::vector<std::vector<std::uint8_t>> pieces;
    std::size_t at = 2;  // after the start-of-image marker
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
        const std::uint8_t marker = jpeg[at + 1];
        if (marker == 0xFF) {
            // Extra 0xFF bytes may pad the space before a marker, so move one byte and look again.
            ++at;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) break;  // the profile comes before the scan
        // The length is big-endian and counts its own two bytes but not the marker: 16 means 14
        // bytes of body, with the next marker 18 bytes on.
        const std::size_t length = std::size_t{jpeg[at + 2]} << 8 | jpeg[at + 3];
        if (length < 2 || at + 2 + length > jpeg.size()) break;
        const std::span<const std::uint8_t> body = jpeg.subspan(at + 4, length - 2);
        // Asking for more than the tag and its two counters means a stored piece has at least one
        // byte, so an empty slot can stand for one not yet seen.
        if (marker == 0xE2 && body.size() > iccTagSize + 2 &&
            std::memcmp(body.data(), iccTag, iccTagSize) == 0) {
            const std::size_t sequence = body[iccTagSize], count = body[iccTagSize + 1];
            if (count == 0 || sequence == 0 || sequence > count) return {};
            // The first piece fixes the count. Numbers start at 1, and a differing count or a
            // repeated number rejects the whole profile.
            if (pieces.empty()) pieces.resize(count);
            if (pieces.size() != count || !pieces[sequence - 1].empty()) return {};
            pieces[sequence - 1].assign(body.begin() + iccTagSize + 2, body.end());
        }
        at += 2 + length;
    }
    std::vector<std::uint8_t> profile;
    for (const std::vector<std::uint8_t>& piece : pieces) {
        // A slot still empty is a missing piece, and a profile with a gap is of no use.
        if (piece.empty()) return {};
        profile.insert(profile.end(), piece.begin(), piece.end());
    }
    return profile;
}

// Expects four bytes per pixel and rows without padding. Each unsupported return comes before the
// transform runs, so the pixels are then unchanged. The profile's colour space must agree with
// grey.
ProfileConversion convertToSrgb(std::span<const std::uint8_t> profile, std::uint8_t* pixels,
                                std::int32_t width, std::int32_t height, bool grey) {
    const Profile source(cmsOpenProfileFromMem(profile.data(),
                                               static_cast<cmsUInt32Number>(profile.size())));
    if (!source) return ProfileConversion::unsupported;
    const cmsColorSpaceSignature space = cmsGetColorSpace(source.get());
    cmsUInt32Number input = 0;
    if (space == cmsSigRgbData && !grey) {
        input = TYPE_BGRA_8;
    } else if (space == cmsSigGrayData && grey) {
        // Describes a grey pixel as one sample followed by three bytes to skip, so the first byte
        // of each four-byte pixel is read as the grey value.
        input = COLORSPACE_SH(PT_GRAY) | EXTRA_SH(3) | CHANNELS_SH(1) | BYTES_SH(1);
    } else {
        return ProfileConversion::unsupported;
    }
    const Profile srgb(cmsCreate_sRGBProfile());
    if (!srgb) return ProfileConversion::unsupported;
    const Transform transform(cmsCreateTransform(source.get(), input, srgb.get(), TYPE_BGRA_8,
                                                 INTENT_PERCEPTUAL, 0));
    if (!transform) return ProfileConversion::unsupported;
    const auto rowBytes = static_cast<cmsUInt32Number>(width) * bytesPerPixel;
    // Source and target are the same buffer, which works because both formats take four bytes per
    // pixel. With flags 0 the fourth byte is not written.
    cmsDoTransformLineStride(transform.get(), pixels, pixels, static_cast<cmsUInt32Number>(width),
                             static_cast<cmsUInt32Number>(height), rowBytes, rowBytes, 0, 0);
    return ProfileConversion::converted;
}

}  // namespace slideshow
