#pragma once
// Texts of the program (titles, captions, control texts) as Qt strings.

#include <string_view>

#include <QString>

#include "text/display_text.h"

namespace slideshow {

// UTF-8 when the bytes are valid UTF-8; otherwise Windows-1252, as packages written on
// Windows hold their titles and captions.
inline QString toQString(std::string_view text) {
    const std::u16string decoded = displayText(text);
    return QString::fromUtf16(decoded.data(), static_cast<qsizetype>(decoded.size()));
}

// The same on one line: line breaks become spaces.
inline QString toOneLineQString(std::string_view text) {
    const std::u16string decoded = oneLineDisplayText(text);
    return QString::fromUtf16(decoded.data(), static_cast<qsizetype>(decoded.size()));
}

}  // namespace slideshow
