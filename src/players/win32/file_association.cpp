/*
 * Writes and removes the per-user registry entries that tie .show to a program id, and that id to
 * the running executable's icon and open command. Registering writes default values one by one and
 * stops at the first failure. Unregistering first releases the extension, then deletes the program
 * id's whole tree. Both tell the shell once they have succeeded, and an empty string means
 * success.
 */
#include "players/win32/file_association.h"

#include <shlobj.h>

#include <array>

#include "backends/win32/win32_file_bytes.h"

namespace slideshow::win32 {

namespace {

constexpr const wchar_t* classes = L"Software\\Classes";
constexpr const wchar_t* extension = L"Software\\Classes\\.show";
// Stored as the default value of .show, and also the last part of programKey. The two must stay in
// step: registering writes below programKey, while unregistering deletes programId under classes.
constexpr const wchar_t* programId = L"SlideShow.Show";
constexpr const wchar_t* programKey = L"Software\\Classes\\SlideShow.Show";
// Written after ",-" in DefaultIcon, where the minus sign makes the shell take 106 as a resource
// id and not as a position among the icons.
constexpr int iconId = 106;

// Owns one registry handle and closes it on every way out. Use out() for a single open per object,
// since a second one would overwrite the first handle without closing it.
class RegistryKey {
public:
    RegistryKey() = default;
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;
    ~RegistryKey() {
        if (key) RegCloseKey(key);
    }
    HKEY* out() { return &key; }
    HKEY get() const { return key; }

private:
    HKEY key = nullptr;
};

std::wstring failure(const std::wstring& what, LONG error) {
    return what + L" (error " + std::to_wstring(error) + L")";
}

// Sets the default value of the key at path under HKCU, making the key when it is missing.
LONG setDefault(const std::wstring& path, const std::wstring& value) {
    RegistryKey key;
    LONG result = RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                                  nullptr, key.out(), nullptr);
    if (result != ERROR_SUCCESS) return result;
    // REG_SZ sizes are in bytes and include the terminating null: "SlideShow.Show" has 14
    // characters, so (14 + 1) * 2 = 30.
    const auto bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(key.get(), nullptr, 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(value.c_str()), bytes);
}

std::wstring readDefault(const wchar_t* path) {
    std::array<wchar_t, 256> value{};
    // Offers 510 of the 512 bytes, so the last element stays zero. A missing key, another value
    // type or a text that does not fit reads as empty.
    DWORD bytes = sizeof(value) - sizeof(wchar_t);
    if (RegGetValueW(HKEY_CURRENT_USER, path, nullptr, RRF_RT_REG_SZ, nullptr, value.data(),
                     &bytes) != ERROR_SUCCESS) {
        return {};
    }
    return value.data();
}

}  // namespace

std::wstring registerShowFiles() {
    const std::wstring player = ownExecutablePath();
    if (player.empty()) return L"cannot find this program's own file";
    const std::wstring prefix = programKey;
    struct Value {
        std::wstring path;
        std::wstring value;
    };
    // The extension comes last, so .show names the program id only after its icon and command are
    // in place. Both the player's path and %1 are quoted because either may contain blanks.
    const std::array<Value, 4> values{{
        {prefix, L"Slide show"},
        {prefix + L"\\DefaultIcon", player + L",-" + std::to_wstring(iconId)},
        {prefix + L"\\shell\\open\\command", L"\"" + player + L"\" \"%1\""},
        {extension, programId},
    }};
    for (const Value& value : values) {
        if (const LONG result = setDefault(value.path, value.value); result != ERROR_SUCCESS) {
            return failure(L"cannot write HKEY_CURRENT_USER\\" + value.path, result);
        }
    }
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
    return {};
}

std::wstring unregisterShowFiles() {
    // .show is left alone when another program has taken it since.
    if (readDefault(extension) == programId) {
        RegistryKey key;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, extension, 0, KEY_SET_VALUE, key.out()) ==
            ERROR_SUCCESS) {
            // Cleared separately because RegDeleteKeyW refuses a key that has subkeys, and .show
            // would then still name this program id.
            RegDeleteValueW(key.get(), nullptr);
        }
        RegDeleteKeyW(HKEY_CURRENT_USER, extension);  // only when nothing else is in it
    }
    RegistryKey parent;
    LONG result = RegOpenKeyExW(HKEY_CURRENT_USER, classes, 0, KEY_ALL_ACCESS, parent.out());
    if (result == ERROR_SUCCESS) result = RegDeleteTreeW(parent.get(), programId);
    // A tree that is already gone counts as removed, so unregistering twice succeeds.
    if (result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND) {
        return failure(L"cannot remove HKEY_CURRENT_USER\\" + std::wstring(programKey), result);
    }
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
    return {};
}

}  // namespace slideshow::win32
