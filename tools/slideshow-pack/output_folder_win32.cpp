// Extract's folder on Windows: held open without delete sharing, so that it can't be renamed
// or replaced while the files go in; each file is created new, never through a link.

#include "output_folder.h"

#include <windows.h>

#include <algorithm>
#include <random>
#include <system_error>

#include "file_layer.h"
#include "win32_handle.h"
#include "win32_text.h"

namespace slideshow {

namespace {

// CREATE_NEW fails on any existing entry, a link (even a dangling one) included; with
// FILE_FLAG_OPEN_REPARSE_POINT no reparse point is ever followed.
constexpr DWORD newFileFlags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT;

class HandleFolder final : public OutputFolder {
public:
    HandleFolder(std::filesystem::path path, HANDLE handle)
        : path(std::move(path)), handle(handle) {}

    FolderWrite write(const std::string& name, std::span<const std::uint8_t> bytes,
                      bool replace) override {
        const std::filesystem::path target = path / pathFromText(name);
        Win32Handle file(CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     newFileFlags, nullptr));
        if (!file.valid()) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
                if (!replace) return {WriteOutcome::exists, {}};
                return replaceFile(name, target, bytes);
            }
            return {WriteOutcome::failed, name + ": " + win32ErrorText(error)};
        }
        return fill(file, target, name, bytes);
    }

private:
    // Writes and closes a file just created; removes it when that fails.
    static FolderWrite fill(Win32Handle& file, const std::filesystem::path& created,
                            const std::string& shownName, std::span<const std::uint8_t> bytes) {
        if (writeAll(file.get(), bytes) && file.close()) return {WriteOutcome::written, {}};
        const DWORD error = GetLastError();
        if (file.valid()) file.close();
        DeleteFileW(created.c_str());
        return {WriteOutcome::failed, shownName + ": " + win32ErrorText(error)};
    }

    FolderWrite replaceFile(const std::string& name, const std::filesystem::path& target,
                            std::span<const std::uint8_t> bytes) {
        std::random_device entropy;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::filesystem::path temporary =
                path / pathFromText("." + name + ".partial-" + std::to_string(entropy()));
            Win32Handle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr,
                                         CREATE_NEW, newFileFlags, nullptr));
            if (!file.valid() && GetLastError() == ERROR_FILE_EXISTS) continue;
            if (!file.valid()) {
                return {WriteOutcome::failed, name + ": " + win32ErrorText(GetLastError())};
            }
            FolderWrite written = fill(file, temporary, name, bytes);
            if (written.outcome != WriteOutcome::written) return written;
            // The rename replaces the entry at target, a link there too, and follows nothing.
            if (!MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
                const DWORD error = GetLastError();
                DeleteFileW(temporary.c_str());
                return {WriteOutcome::failed, name + ": " + win32ErrorText(error)};
            }
            return written;
        }
        return {WriteOutcome::failed, name + ": no free temporary name beside it"};
    }

    std::filesystem::path path;
    Win32Handle handle;  // keeps the folder in place
};

}  // namespace

std::unique_ptr<OutputFolder> openOutputFolder(const std::filesystem::path& path,
                                               std::string& error) {
    std::error_code code;
    std::filesystem::create_directories(path, code);
    HANDLE handle = CreateFileW(path.c_str(), FILE_LIST_DIRECTORY,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = win32ErrorText(GetLastError());
        return nullptr;
    }
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        CloseHandle(handle);
        error = "Not a directory";
        return nullptr;
    }
    return std::make_unique<HandleFolder>(path, handle);
}

}  // namespace slideshow
