// The file layer on Windows: paths are UTF-16, the tool's text is UTF-8.

#include "file_layer.h"

#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "win32_handle.h"
#include "win32_text.h"

namespace slideshow {

namespace fs = std::filesystem;

fs::path pathFromText(std::string_view utf8) { return fs::path(wideText(utf8)); }

std::string pathText(const fs::path& path) { return utf8Text(path.native()); }

bool systemTakesName(std::string_view name) {
    if (name.empty() || name.back() == '.' || name.back() == ' ') return false;
    if (name.find_first_of("<>:\"|?*") != std::string_view::npos) return false;
    // CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9 name devices, with any extension.
    std::string base(name.substr(0, name.find('.')));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    std::transform(base.begin(), base.end(), base.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    constexpr std::array<std::string_view, 4> devices{"CON", "PRN", "AUX", "NUL"};
    if (std::find(devices.begin(), devices.end(), base) != devices.end()) return false;
    const bool numbered = base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT"));
    return !(numbered && base[3] >= '0' && base[3] <= '9');
}

std::optional<FileIdentity> fileIdentity(const fs::path& path) {
    // Opening for no access through links, which a folder allows with backup semantics.
    const Win32Handle file(CreateFileW(path.c_str(), 0,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                       nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    if (!file.valid() || !GetFileInformationByHandle(file.get(), &information)) {
        return std::nullopt;
    }
    return FileIdentity{information.dwVolumeSerialNumber,
                        static_cast<std::uint64_t>(information.nFileIndexHigh) << 32 |
                            information.nFileIndexLow};
}

std::string localModificationTime(const fs::path& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    SYSTEMTIME universal{}, local{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
        !FileTimeToSystemTime(&data.ftLastWriteTime, &universal) ||
        !SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local)) {
        return {};
    }
    char text[32];
    std::snprintf(text, sizeof text, "%04u:%02u:%02u %02u:%02u:%02u", local.wYear, local.wMonth,
                  local.wDay, local.wHour, local.wMinute, local.wSecond);
    return text;
}

bool standardErrorIsConsole() {
    // The progress line is redrawn with terminal sequences, which a console takes once it is
    // asked to; one that can't be asked gets no progress line.
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (error == INVALID_HANDLE_VALUE || !GetConsoleMode(error, &mode)) return false;
    constexpr DWORD terminalSequences = 0x0004;  // ENABLE_VIRTUAL_TERMINAL_PROCESSING
    return (mode & terminalSequences) != 0 || SetConsoleMode(error, mode | terminalSequences);
}

std::vector<std::string> programArguments(int argc, char** argv) {
    SetConsoleOutputCP(CP_UTF8);
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(utf8Text(wide[i]));
    LocalFree(wide);
    return arguments;
}

namespace {

// The running program's own file; empty when the system does not say.
fs::path programFile() {
    std::wstring self(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
        if (length == 0) return {};
        if (length < self.size()) {
            self.resize(length);
            return self;
        }
        self.resize(self.size() * 2);
    }
}

}  // namespace

// The bare Windows player beside this tool, as the zip holds them.
fs::path defaultBarePlayer() {
    const fs::path self = programFile();
    if (self.empty()) return L"slideshow-bare.exe";
    return self.parent_path() / L"slideshow-bare.exe";
}

// Beside this tool too.
fs::path installedWebPlayer() {
    const fs::path self = programFile();
    if (self.empty()) return {};
    return self.parent_path() / L"slideshow-web.js";
}

// Windows runs any .exe file.
std::string markExecutable(const fs::path&) { return {}; }

}  // namespace slideshow
