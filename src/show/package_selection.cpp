/*
 * Turns a command line into one path, and the bytes of a named block into a package or a message.
 * Both command-line forms, Windows' single text and argv's separate arguments, end as one string.
 * acceptNamedPackage lets checkAcceptance decide; looksLikePackage then only chooses between the
 * two wordings of a refusal.
 */
#include "show/package_selection.h"

namespace slideshow {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Has no bounds check of its own: looksLikePackage has made sure of a whole header before either
// use.
std::uint32_t wordAt(std::span<const std::uint8_t> bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

}  // namespace

bool looksLikePackage(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < packageHeaderSize) return false;
    const std::uint64_t declaredSize = wordAt(bytes, 0);
    const auto entryCount = static_cast<std::int32_t>(wordAt(bytes, 4));
    if (entryCount < 0 || declaredSize < packageHeaderSize) return false;
    // Worked in 64 bits, so a huge entry count can't wrap to a small table. Three rows end at 108
    // + 3 * 16 = 156, and a declared size below that is refused.
    const std::uint64_t tableEnd =
        packageHeaderSize + packageEntrySize * static_cast<std::uint64_t>(entryCount);
    if (tableEnd > declaredSize) return false;
    const auto title = bytes.subspan(packageTitleOffset, packageTitleSize);
    for (const std::uint8_t byte : title) {
        if (byte == 0) return true;
    }
    return false;
}

std::string_view windowsCommandLinePath(std::string_view commandLine) {
    std::size_t at = 0;
    // The program's name: up to the closing quote when it starts with one, else to a blank.
    if (!commandLine.empty() && commandLine[0] == '"') {
        const std::size_t close = commandLine.find('"', 1);
        // With no closing quote the whole text counts as the program's name, which leaves an empty
        // path.
        at = close == std::string_view::npos ? commandLine.size() : close + 1;
    } else {
        while (at < commandLine.size() && !isBlank(commandLine[at])) ++at;
    }
    std::string_view path = commandLine.substr(at);
    while (!path.empty() && isBlank(path.front())) path.remove_prefix(1);
    while (!path.empty() && isBlank(path.back())) path.remove_suffix(1);
    // The size test keeps a lone quote from counting as both ends of a pair.
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"') {
        path = path.substr(1, path.size() - 2);
    }
    return path;
}

std::string commandLineText(int argc, const char* const* argv) {
    std::string text;
    // Starts after argv[0], the program's name. A path with a blank that the shell split, such as
    // "my" and "show", becomes "my show" again; a run of several blanks comes back as one.
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            text += ' ';
        }
        text += argv[i];
    }
    return text;
}

std::string openFailureText(std::string_view path, FileOpenResult result) {
    std::string_view reason = "could not be read";
    switch (result) {
    case FileOpenResult::Opened:
        return {};
    case FileOpenResult::NotFound:
        reason = "no such file";
        break;
    case FileOpenResult::IsFolder:
        reason = "is a folder";
        break;
    case FileOpenResult::AccessDenied:
        reason = "permission denied";
        break;
    case FileOpenResult::InUse:
        reason = "in use by another program";
        break;
    case FileOpenResult::TooBig:
        reason = "too big for a show package";
        break;
    case FileOpenResult::NotRegularFile:
        reason = "not a regular file (a device, a pipe or a socket)";
        break;
    // Keeps the wording that reason started with.
    case FileOpenResult::ReadFailed:
        break;
    }
    return "cannot open " + std::string(path) + ": " + std::string(reason);
}

std::optional<ShowPackage> acceptNamedPackage(std::span<const std::uint8_t> bytes,
                                              std::string_view name, std::string& failure,
                                              std::optional<std::uint64_t> fileSize) {
    const std::uint64_t length = fileSize.value_or(bytes.size());
    // Only the head of a file whose size word does not match its length is at hand.
    const bool headOnly = length != bytes.size();
    // checkAcceptance would hold the size word against the head's length instead of the file's, so
    // a head alone goes straight to the mismatch branch and is never accepted.
    const Acceptance acceptance = headOnly ? Acceptance::sizeMismatch : checkAcceptance(bytes);
    if (acceptance == Acceptance::accepted) {
        failure.clear();
        return ShowPackage::accept(bytes);
    }
    if (acceptance == Acceptance::sizeMismatch && looksLikePackage(bytes)) {
        const std::uint32_t declared = wordAt(bytes, 0);
        // A header that says 5000 over 4200 bytes gives "cut short"; one that says 4000 gives
        // "bytes added at its end".
        failure = std::string(name) + " is a damaged show package: it holds " +
                  std::to_string(length) + " bytes where its header says " +
                  std::to_string(declared) +
                  (declared > length ? " (cut short)" : " (bytes added at its end)");
    } else {
        failure = std::string(name) + " is not a show package";
    }
    return std::nullopt;
}

}  // namespace slideshow
