/*
 * Runs checkPicture before the bytes are moved, unchanged, into the result; its error and warnings
 * are passed on.
 */
#include "picture_preparation.h"

#include "content_checks.h"

namespace slideshow {

PreparedPicture preparePicture(std::vector<std::uint8_t> file, const PictureSettings&) {
    PreparedPicture prepared;
    const PictureCheck check = checkPicture(file);
    prepared.error = check.error;
    prepared.warnings = check.warnings;
    prepared.bytes = std::move(file);
    return prepared;
}

}  // namespace slideshow
