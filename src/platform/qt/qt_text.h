#pragma once
// Texts of the program (titles, captions, control texts) as Qt strings.

#include <string_view>

#include <QString>
#include <QStringDecoder>

namespace slideshow {

// UTF-8 when the bytes are valid UTF-8; otherwise a single-byte text, read as Latin-1, as
// packages written on Windows hold their titles and captions.
inline QString toQString(std::string_view text) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    if (!utf8.hasError()) return decoded;
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace slideshow
