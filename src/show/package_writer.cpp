/*
 * Lays out a package in one pass over a buffer reserved at its final size. The contents are
 * checked and the total is worked out first, so that nothing is written for a show that can't be
 * stored. Then come the header, the table, the bodies and the settings block, and last the size
 * word at the front. recordSize must count exactly what the body loop writes, since the table's
 * offsets rest on it.
 */
#include "show/package_writer.h"

#include <algorithm>

#include "show/little_endian.h"
#include "show/show_package.h"
#include "show/show_settings_block.h"

namespace slideshow {

namespace {

// An absent caption takes no bytes, while an empty one takes 1 for its NUL; so the two stay
// distinct in the package.
std::uint64_t textFieldSize(const std::optional<std::string>& text) {
    return text ? text->size() + 1 : 0;
}

// The 16 are the four length words. Name "a", no caption, 3 picture bytes and no sound make 16 + 2
// + 0 + 3 + 0 = 21.
std::uint64_t recordSize(const PackageSlide& slide) {
    return 16 + (slide.name.size() + 1) + textFieldSize(slide.caption) + slide.picture.size() +
           slide.sound.size();
}

class ByteWriter {
public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    void word(std::uint32_t value) {
        const std::size_t at = out_.size();
        out_.resize(at + 4);
        writeLe32(std::span<std::uint8_t>(out_).subspan(at).first<4>(), value);
    }
    void bytes(const auto& data) { out_.insert(out_.end(), data.begin(), data.end()); }
    // The stored length counts the closing NUL, so it is at least 1 even for empty text.
    void lengthAndText(const std::string& text) {
        word(static_cast<std::uint32_t>(text.size() + 1));
        bytes(text);
        out_.push_back(0);
    }
    void lengthAndBytes(const std::vector<std::uint8_t>& data) {
        word(static_cast<std::uint32_t>(data.size()));
        bytes(data);
    }

private:
    std::vector<std::uint8_t>& out_;
};

bool holdsNul(const std::string& text) { return text.find('\0') != std::string::npos; }

std::string checkContents(const PackageContents& contents) {
    // One byte of the title's field is kept for the NUL that ends it.
    if (contents.title.size() >= packageTitleSize) {
        return "the title is " + std::to_string(contents.title.size()) +
               " bytes long; at most " + std::to_string(packageTitleSize - 1) + " fit";
    }
    if (holdsNul(contents.title)) {
        return "the title holds a NUL byte";
    }
    for (const PackageSlide& slide : contents.slides) {
        if (holdsNul(slide.name)) {
            return "the name of " + slide.name + " holds a NUL byte";
        }
        if (slide.caption && holdsNul(*slide.caption)) {
            return "the caption of " + slide.name + " holds a NUL byte";
        }
    }
    return {};
}

// Writes contents; when released is not null (it is then contents itself), each slide's bytes
// are freed once they are in the package.
PackageWriteResult write(const PackageContents& contents, PackageContents* released) {
    if (std::string error = checkContents(contents); !error.empty()) {
        return {{}, error};
    }
    std::uint64_t total = packageHeaderSize + packageEntrySize * contents.slides.size();
    for (const PackageSlide& slide : contents.slides) {
        total += recordSize(slide);
    }
    std::vector<std::uint8_t> block;
    if (contents.settings) {
        // Settings are checked against the number of slides before they are encoded, and the
        // block's size joins the total that is held against the limit.
        if (std::string error = checkSettings(*contents.settings, contents.slides.size());
            !error.empty()) {
            return {{}, "the show's settings: " + error};
        }
        block = encodeSettingsBlock(*contents.settings);
        total += block.size();
    }
    // This limit is what lets the sizes, offsets and lengths below be cast to 32 bits without
    // loss.
    if (total > maxPackageSize) {
        return {{}, "the show would be " + std::to_string(total) + " bytes; at most " +
                        std::to_string(maxPackageSize) + " fit in a package"};
    }

    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(total));
    ByteWriter writer(out);
    writer.word(0);  // packageSize, set last
    writer.word(static_cast<std::uint32_t>(contents.slides.size()));
    writer.word(static_cast<std::uint32_t>(contents.defaultWidth));
    writer.word(static_cast<std::uint32_t>(contents.defaultHeight));
    writer.word(static_cast<std::uint32_t>(contents.delayTicks));
    writer.word(contents.headerColor);
    writer.word(static_cast<std::uint32_t>(contents.synchronize));
    writer.bytes(contents.title);
    // Fills the rest of the title's field with zeros, which also ends the title.
    out.resize(packageHeaderSize, 0);

    // Bodies start right after the table: with two slides at 108 + 2 * 16 = 140. If the first
    // record takes 21 bytes, the second starts at 161.
    std::uint64_t bodyOffset = packageHeaderSize + packageEntrySize * contents.slides.size();
    for (std::size_t row = 0; row < contents.slides.size(); ++row) {
        const std::uint64_t size = recordSize(contents.slides[row]);
        writer.word(static_cast<std::uint32_t>(row));
        writer.word(static_cast<std::uint32_t>(size));
        writer.word(static_cast<std::uint32_t>(bodyOffset));
        writer.word(0);
        bodyOffset += size;
    }
    for (std::size_t row = 0; row < contents.slides.size(); ++row) {
        const PackageSlide& slide = contents.slides[row];
        writer.lengthAndText(slide.name);
        if (slide.caption) {
            writer.lengthAndText(*slide.caption);
        } else {
            // A length of 0 marks a missing caption; no NUL follows it.
            writer.word(0);
        }
        writer.lengthAndBytes(slide.picture);
        writer.lengthAndBytes(slide.sound);
        if (released != nullptr) {
            // Swapping with an empty vector gives the memory back, where clear() would keep the
            // capacity. slide is this same object, so this must come after both copies.
            std::vector<std::uint8_t>().swap(released->slides[row].picture);
            std::vector<std::uint8_t>().swap(released->slides[row].sound);
        }
    }
    writer.bytes(block);
    writeLe32(std::span<std::uint8_t>(out).first<4>(), static_cast<std::uint32_t>(out.size()));
    return {std::move(out), {}};
}

}  // namespace

PackageWriteResult writePackage(const PackageContents& contents) { return write(contents, nullptr); }

// contents is passed twice: once to read from, once as the object whose bytes may be freed. The
// caller's slides keep their names and captions.
PackageWriteResult writePackage(PackageContents&& contents) { return write(contents, &contents); }

}  // namespace slideshow
