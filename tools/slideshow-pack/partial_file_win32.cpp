// The partial file on Windows. A console control handler (Ctrl+C, Ctrl+Break, the console
// closed, the user logging off) marks it for deletion before the program ends; the handler
// runs on a thread of its own, so a lock keeps it and the writing thread apart.

#include "partial_file.h"

#include <windows.h>

#include <random>
#include <string>

namespace slideshow {

namespace {

// The one partial file of the process, for the handler.
SRWLOCK guard = SRWLOCK_INIT;
std::wstring pendingName;
HANDLE pendingFile = INVALID_HANDLE_VALUE;
bool pending = false;

// A closed partial file may have been given the read-only mark of the file it replaces, which
// DeleteFileW refuses.
void removeClosed(const wchar_t* name) {
    SetFileAttributesW(name, FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(name);
}

BOOL WINAPI removePartial(DWORD) {
    AcquireSRWLockExclusive(&guard);
    if (pending && pendingFile != INVALID_HANDLE_VALUE) {
        // Still open: deleted when the handle closes, which the end of the process does.
        FILE_DISPOSITION_INFO remove{TRUE};
        SetFileInformationByHandle(pendingFile, FileDispositionInfo, &remove, sizeof remove);
    } else if (pending) {
        removeClosed(pendingName.c_str());
    }
    pending = false;
    // The lock stays taken, so that the writing thread can't rename the file into place now;
    // the next handler (the system's) ends the process.
    return FALSE;
}

}  // namespace

PartialFile::PartialFile(const std::filesystem::path& path) : file_(INVALID_HANDLE_VALUE) {
    std::random_device entropy;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path name = path;
        name += L".partial-" + std::to_wstring(entropy());
        AcquireSRWLockExclusive(&guard);
        // CREATE_NEW: never an existing file, nor a link in its place. DELETE, so that the
        // handler can remove it while it is open.
        file_ = CreateFileW(name.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
        const DWORD error = GetLastError();
        if (file_ != INVALID_HANDLE_VALUE) {
            name_ = name;
            pendingName = name.wstring();
            pendingFile = file_;
            pending = true;
            registered_ = SetConsoleCtrlHandler(removePartial, TRUE) != 0;
        }
        ReleaseSRWLockExclusive(&guard);
        SetLastError(error);
        if (file_ != INVALID_HANDLE_VALUE || error != ERROR_FILE_EXISTS) return;
    }
}

PartialFile::~PartialFile() {
    if (name_.empty()) return;
    AcquireSRWLockExclusive(&guard);
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
    if (!committed_) removeClosed(name_.c_str());
    pending = false;
    pendingFile = INVALID_HANDLE_VALUE;
    if (registered_) SetConsoleCtrlHandler(removePartial, FALSE);
    ReleaseSRWLockExclusive(&guard);
}

bool PartialFile::valid() const { return file_ != INVALID_HANDLE_VALUE; }

bool PartialFile::close() {
    AcquireSRWLockExclusive(&guard);
    const bool closed = CloseHandle(file_) != 0;
    const DWORD error = GetLastError();
    file_ = INVALID_HANDLE_VALUE;
    pendingFile = INVALID_HANDLE_VALUE;
    ReleaseSRWLockExclusive(&guard);
    SetLastError(error);
    return closed;
}

bool PartialFile::commit(const std::filesystem::path& target) {
    AcquireSRWLockExclusive(&guard);
    committed_ = MoveFileExW(name_.c_str(), target.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    const DWORD error = GetLastError();
    if (committed_) pending = false;
    ReleaseSRWLockExclusive(&guard);
    SetLastError(error);
    return committed_;
}

}  // namespace slideshow
