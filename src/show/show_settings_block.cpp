/*
 * Reads and writes the settings block at the end of a package. Reading goes backwards: the magic
 * is looked for at the start of the last 20 bytes, the trailer's place is checked against the
 * slides' extent, its length gives the payload's start, and only a payload whose checksum matches
 * is decoded. Writing checks the settings, cuts off the old block, encodes payload then trailer,
 * appends them and rewrites the package's size word. Both directions share the limits on fades and
 * slide times.
 */
#include "show/show_settings_block.h"

#include <algorithm>
#include <cstring>

#include "show/little_endian.h"

namespace slideshow {

namespace {

// Needs 4 bytes from offset on; neither subspan nor first promises to check this, so callers test
// the size beforehand.
std::uint32_t wordAt(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return readLe32(bytes.subspan(offset).first<4>());
}

void appendWord(std::vector<std::uint8_t>& out, std::uint32_t value) {
    const std::size_t at = out.size();
    out.resize(at + 4);
    writeLe32(std::span<std::uint8_t>(out).subspan(at).first<4>(), value);
}

// Where slide data may lie: the end of the entry table and of every record, and the body
// offsets of rows that can't be walked (their record's end is unknown).
struct SlideExtent {
    std::size_t end = packageHeaderSize;   // no slide byte lies at or after this
    std::size_t lastUnwalkedOffset = 0;    // the largest body offset inside the package of a
                                           // broken row
};

// Gathers the bounds a block must clear. With 3 rows the table alone ends at 108 + 3 * 16 = 156; a
// record that walks cleanly can push that end further out, in whatever order the rows point.
SlideExtent slideExtent(const ShowPackage& package) {
    SlideExtent extent;
    const std::size_t rows = package.rowCount();
    extent.end = packageHeaderSize + rows * packageEntrySize;
    for (std::size_t row = 0; row < rows; ++row) {
        const RecordWalk walked = package.walk(row);
        if (walked.fault == RecordFault::none) {
            extent.end = std::max(extent.end, walked.end);
        } else {
            const std::int32_t offset = package.entry(row).bodyOffset();
            // A negative offset, or one past the package, names no byte a block could occupy, so
            // it sets no bound.
            if (offset >= 0 && static_cast<std::size_t>(offset) < package.bytes().size()) {
                extent.lastUnwalkedOffset =
                    std::max(extent.lastUnwalkedOffset, static_cast<std::size_t>(offset));
            }
        }
    }
    return extent;
}

SettingsBlockRead ignored(SettingsBlockRead::State state, std::size_t start, std::string why) {
    SettingsBlockRead read;
    read.state = state;
    read.blockStart = start;
    read.problem = std::move(why);
    return read;
}

}  // namespace

std::string decodeSettingsPayload(std::span<const std::uint8_t> payload, std::size_t rows,
                                  ShowSettings& settings) {
    if (payload.size() < settingsPayloadFixedSize) return "the block is too short";
    if (payload[0] > 2) return "its placement is unknown";
    if (payload[1] > 1) return "its transition is unknown";
    if ((payload[2] & ~1u) != 0 || payload[3] != 0 || payload[7] != 0) {
        return "its reserved bits are not 0";
    }
    const std::uint32_t fade = wordAt(payload, 8);
    if (fade > settingsMaxFadeSteps) return "its cross-fade is too long";
    const std::uint32_t count = wordAt(payload, 12);
    // The count is bounded by the rows before the resize below, so a wild value can't ask for a
    // huge allocation. The length must then match exactly: 3 times need 16 + 4 * 3 = 28 bytes.
    if (count > rows) return "it holds more slide times than the package has slides";
    if (payload.size() != settingsPayloadFixedSize + 4 * std::size_t{count}) {
        return "its length does not match its slide times";
    }
    settings.placement = static_cast<SlidePlacement>(payload[0]);
    settings.transition = static_cast<SlideTransition>(payload[1]);
    settings.playWithoutFocus = (payload[2] & 1u) != 0;
    settings.background = {payload[4], payload[5], payload[6]};
    settings.fadeSteps = fade;
    settings.slideTimes.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t steps = wordAt(payload, settingsPayloadFixedSize + 4 * i);
        if (steps > settingsMaxSlideSteps) return "a slide time is too long";
        settings.slideTimes[i] = steps;
    }
    return {};
}

// Works bit by bit, lowest bit first: the subtraction turns a low bit of 1 into a mask of all
// ones, which applies the polynomial, and a low bit of 0 into an empty mask. Empty input gives 0.
std::uint32_t crc32Of(std::span<const std::uint8_t> bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const std::uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

SettingsBlockRead readSettingsBlock(const ShowPackage& package) {
    const std::span<const std::uint8_t> bytes = package.bytes();
    const std::size_t size = bytes.size();
    SettingsBlockRead absent;
    absent.blockStart = size;
    // The smallest candidate is 108 + 20 = 128 bytes; in anything shorter the trailer would
    // overlap the header.
    if (size < packageHeaderSize + settingsTrailerSize) return absent;
    const std::size_t trailerAt = size - settingsTrailerSize;
    if (!std::equal(settingsBlockMagic.begin(), settingsBlockMagic.end(),
                    bytes.begin() + static_cast<std::ptrdiff_t>(trailerAt))) {
        return absent;
    }
    const SlideExtent extent = slideExtent(package);
    // A trailer inside slide data is a clip or a picture that happens to end like one.
    if (trailerAt < extent.end || trailerAt < extent.lastUnwalkedOffset) return absent;
    const std::uint32_t version = wordAt(bytes, trailerAt + 8);
    const std::uint32_t length = wordAt(bytes, trailerAt + 12);
    // trailerAt is at least extent.end here, so the subtraction can't wrap. With slides ending at
    // 500 and a trailer at 540, a length up to 40 fits. A longer one says nothing usable about the
    // payload's start, so blockStart falls back to the trailer.
    if (length > trailerAt - extent.end) {
        return ignored(SettingsBlockRead::State::damaged, trailerAt,
                       "the settings block is longer than the space after the slides");
    }
    const std::size_t start = trailerAt - length;
    if (start < extent.lastUnwalkedOffset) {
        return ignored(SettingsBlockRead::State::damaged, trailerAt,
                       "a row of the entry table points into the settings block");
    }
    // Tested after the start is worked out, so a block of another version still reports where it
    // begins and withoutSettingsBlock can cut it off whole.
    if (version != settingsBlockVersion) {
        return ignored(SettingsBlockRead::State::unknownVersion, start,
                       "the settings block has version " + std::to_string(version) +
                           ", which this program does not know");
    }
    const auto payload = bytes.subspan(start, length);
    if (crc32Of(payload) != wordAt(bytes, trailerAt + 16)) {
        return ignored(SettingsBlockRead::State::damaged, start,
                       "the settings block's checksum does not match");
    }
    SettingsBlockRead read;
    read.blockStart = start;
    ShowSettings settings;
    if (std::string problem = decodeSettingsPayload(payload, package.rowCount(), settings);
        !problem.empty()) {
        return ignored(SettingsBlockRead::State::damaged, start, "the settings block: " + problem);
    }
    read.state = SettingsBlockRead::State::found;
    read.settings = std::move(settings);
    return read;
}

ShowSettings startingSettings(const ShowPackage& package) {
    SettingsBlockRead read = readSettingsBlock(package);
    return read.state == SettingsBlockRead::State::found ? std::move(read.settings)
                                                         : settingsWithoutBlock();
}

std::string checkSettings(const ShowSettings& settings, std::size_t rows) {
    if (settings.fadeSteps > settingsMaxFadeSteps) {
        return "the cross-fade is longer than " +
               std::to_string(settingsMaxFadeSteps * settingsTimeStepMs / 1000) + " seconds";
    }
    if (settings.slideTimes.size() > rows) return "more slide times than slides";
    for (const std::uint32_t steps : settings.slideTimes) {
        if (steps > settingsMaxSlideSteps) return "a slide time is longer than a day";
    }
    return {};
}

// Times {0, 500, 0, 0} are stored as two, giving a 24-byte payload and a 44-byte block. Zeros
// before the last set time stay, since a time's position is its row.
std::vector<std::uint8_t> encodeSettingsBlock(const ShowSettings& settings) {
    if (!checkSettings(settings, settings.slideTimes.size()).empty()) return {};
    // Trailing times that keep the show's delay need not be stored.
    std::size_t count = settings.slideTimes.size();
    while (count > 0 && settings.slideTimes[count - 1] == 0) --count;
    std::vector<std::uint8_t> out;
    out.reserve(settingsPayloadFixedSize + 4 * count + settingsTrailerSize);
    out.push_back(static_cast<std::uint8_t>(settings.placement));
    out.push_back(static_cast<std::uint8_t>(settings.transition));
    out.push_back(settings.playWithoutFocus ? 1 : 0);
    out.push_back(0);
    out.push_back(settings.background.red);
    out.push_back(settings.background.green);
    out.push_back(settings.background.blue);
    out.push_back(0);
    appendWord(out, settings.fadeSteps);
    appendWord(out, static_cast<std::uint32_t>(count));
    for (std::size_t i = 0; i < count; ++i) appendWord(out, settings.slideTimes[i]);
    // Length and checksum are taken while out holds the payload alone; after the trailer is
    // appended they would cover its bytes too.
    const std::uint32_t length = static_cast<std::uint32_t>(out.size());
    const std::uint32_t crc = crc32Of(out);
    out.insert(out.end(), settingsBlockMagic.begin(), settingsBlockMagic.end());
    appendWord(out, settingsBlockVersion);
    appendWord(out, length);
    appendWord(out, crc);
    return out;
}

// Cuts at blockStart, so an ignored block goes as well; where blockStart is the trailer's own
// offset, only those 20 bytes go. The size word is rewritten because ShowPackage::accept requires
// it to equal the byte count.
std::vector<std::uint8_t> withoutSettingsBlock(const ShowPackage& package) {
    const SettingsBlockRead read = readSettingsBlock(package);
    const auto bytes = package.bytes().first(read.blockStart);
    std::vector<std::uint8_t> out(bytes.begin(), bytes.end());
    writeLe32(std::span<std::uint8_t>(out).first<4>(), static_cast<std::uint32_t>(out.size()));
    return out;
}

PackageWriteResult withSettingsBlock(const ShowPackage& package, const ShowSettings& settings) {
    if (std::string problem = checkSettings(settings, package.rowCount()); !problem.empty()) {
        return {{}, problem};
    }
    std::vector<std::uint8_t> out = withoutSettingsBlock(package);
    // checkSettings has already passed with the same limits, so the encoder does not return its
    // empty result here.
    const std::vector<std::uint8_t> block = encodeSettingsBlock(settings);
    if (out.size() + block.size() > maxPackageSize) {
        return {{}, "the package would be larger than " + std::to_string(maxPackageSize) +
                        " bytes"};
    }
    out.insert(out.end(), block.begin(), block.end());
    // withoutSettingsBlock wrote the shorter size; a 1000-byte package that gains a 44-byte block
    // must now say 1044.
    writeLe32(std::span<std::uint8_t>(out).first<4>(), static_cast<std::uint32_t>(out.size()));
    return {std::move(out), {}};
}

}  // namespace slideshow
