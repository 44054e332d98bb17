// The file layer on POSIX systems: paths are bytes, taken as UTF-8.

#include "file_layer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <system_error>

namespace slideshow {

namespace fs = std::filesystem;

fs::path pathFromText(std::string_view utf8) { return fs::path(std::string(utf8)); }

std::string pathText(const fs::path& path) { return path.string(); }

// POSIX forbids only the separator and the null byte in a name, and the caller passes one plain
// component, so no name is refused here.
bool systemTakesName(std::string_view) { return true; }

std::optional<FileIdentity> fileIdentity(const fs::path& path) {
    struct stat status {};
    // stat follows links, so a link and its target give the same pair. The inode number is unique
    // only within one device, which is why both go into the identity.
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                        static_cast<std::uint64_t>(status.st_ino)};
}

std::string localModificationTime(const fs::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return {};
    std::tm local{};
    if (::localtime_r(&status.st_mtime, &local) == nullptr) return {};
    char text[32];
    // With a four-digit year this is 19 characters and a terminator, well within the buffer.
    std::strftime(text, sizeof text, "%Y:%m:%d %H:%M:%S", &local);
    return text;
}

bool standardErrorIsConsole() { return ::isatty(STDERR_FILENO) == 1; }

std::vector<std::string> programArguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

// The bare desktop player (without a built-in show): built beside this tool, or installed
// for it in lib/slideshow/ beside bin/.
fs::path defaultBarePlayer() {
    std::error_code code;
    fs::path self = fs::read_symlink("/proc/self/exe", code);
    // The link can't be read where /proc is not mounted; the name alone is then relative to the
    // current directory.
    if (code) return "slideshow-bare";
    const fs::path beside = self.parent_path() / "slideshow-bare";
    // An error while looking counts as not found. The fallback is returned without a look: a tool
    // at /usr/bin/slideshow-pack gives /usr/lib/slideshow/slideshow-bare.
    if (fs::exists(beside, code)) return beside;
    return self.parent_path().parent_path() / "lib" / "slideshow" / "slideshow-bare";
}

fs::path installedWebPlayer() {
    std::error_code code;
    const fs::path self = fs::read_symlink("/proc/self/exe", code);
    if (code) return {};
    return self.parent_path().parent_path() / "share" / "slideshow" / "slideshow-web.js";
}

// Executable for whoever may read it.
std::string markExecutable(const fs::path& path) {
    std::error_code code;
    const fs::perms current = fs::status(path, code).permissions();
    if (code) return path.string() + ": " + code.message();
    fs::perms exec = fs::perms::none;
    // Each read bit brings the execute bit of the same class: mode 0640 gains 0110 and becomes
    // 0750.
    if ((current & fs::perms::owner_read) != fs::perms::none) exec |= fs::perms::owner_exec;
    if ((current & fs::perms::group_read) != fs::perms::none) exec |= fs::perms::group_exec;
    if ((current & fs::perms::others_read) != fs::perms::none) exec |= fs::perms::others_exec;
    // Adding leaves the bits already set as they are; without that option the mode would be
    // replaced by the execute bits alone.
    fs::permissions(path, exec, fs::perm_options::add, code);
    return code ? path.string() + ": " + code.message() : std::string();
}

}  // namespace slideshow
