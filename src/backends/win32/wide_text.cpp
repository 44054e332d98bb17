/*
 * Converts text between the program's byte strings and Windows' UTF-16. The two UTF-8 conversions
 * call the system twice, first to measure and then to fill a string of that size, while display
 * text is decoded by the shared text code and copied over.
 */
#include "backends/win32/wide_text.h"

#include <windows.h>

#include <climits>

#include "text/display_text.h"

namespace slideshow::win32 {

std::wstring wideFromUtf8(std::string_view text) {
    // The system calls take the length as an int and fail on a length of 0.
    if (text.empty() || text.size() > INT_MAX) return {};
    const int length = static_cast<int>(text.size());
    // The flag makes invalid UTF-8 measure as 0, so it leaves by the check below.
    const int needed =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
    if (needed <= 0) return {};
    // With an explicit length no terminator is counted: the two bytes of "é" need 1 unit.
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, wide.data(), needed);
    return wide;
}

std::string utf8FromWide(std::wstring_view text) {
    if (text.empty() || text.size() > INT_MAX) return {};
    const int length = static_cast<int>(text.size());
    const int needed = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) return {};
    std::string utf8(static_cast<std::size_t>(needed), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, utf8.data(), needed, nullptr, nullptr);
    return utf8;
}

std::wstring wideDisplayText(std::string_view bytes, bool oneLine) {
    // wchar_t is a UTF-16 code unit on Windows.
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    const std::u16string text = oneLine ? oneLineDisplayText(bytes) : displayText(bytes);
    return std::wstring(text.begin(), text.end());
}

}  // namespace slideshow::win32
