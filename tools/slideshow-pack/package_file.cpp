/*
 * Reads a whole package file into memory and either accepts it as a show package or turns the
 * reason for refusing it into a message for the user. Callers test package before using it and
 * show error when it is empty. Escaping text for display is a separate helper, also used by the
 * review and progress code.
 */
#include "package_file.h"

#include <cstdio>

#include "file_io.h"
#include "file_layer.h"

namespace slideshow {

std::unique_ptr<PackageFile> loadPackageFile(const std::string& path) {
    auto file = std::make_unique<PackageFile>();
    FileRead read = readFile(pathFromText(path));
    if (!read.error.empty()) {
        file->error = read.error;
        return file;
    }
    // The bytes reach their final place before the span is taken: package keeps a view of them, so
    // changing this vector later would leave it dangling.
    file->bytes = std::move(read.bytes);
    const std::span<const std::uint8_t> bytes(file->bytes);
    switch (checkAcceptance(bytes)) {
        case Acceptance::accepted:
            file->package = ShowPackage::accept(bytes);
            break;
        case Acceptance::tooShort:
            file->error = path + ": not a show package: " + std::to_string(bytes.size()) +
                          " bytes is too short";
            break;
        case Acceptance::sizeMismatch: {
            // Little-endian: 10 27 00 00 reads as 0x2710, or 10000. Each byte is widened first, so
            // that shifting by 24 can't overflow a signed int.
            const std::uint32_t said = std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                                       std::uint32_t{bytes[2]} << 16 |
                                       std::uint32_t{bytes[3]} << 24;
            file->error = path + ": not a show package: its size word says " +
                          std::to_string(said) + " bytes, the file has " +
                          std::to_string(bytes.size());
            break;
        }
        case Acceptance::headerIncomplete:
            file->error = path + ": not a show package: " + std::to_string(bytes.size()) +
                          " bytes can't hold the 108-byte header";
            break;
    }
    return file;
}

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Unsigned, so that bytes from 0x80 up, as in UTF-8 text, aren't negative and pass through
        // unchanged. A newline becomes \x0A.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace slideshow
