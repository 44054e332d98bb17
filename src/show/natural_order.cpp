/*
 * Walks two names side by side. Where both stand at a digit, the whole runs are compared as
 * numbers; elsewhere one character of each is compared in lower case. Only names that come out
 * equal this way are compared by their bytes.
 */
#include "show/natural_order.h"

namespace slideshow {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// -1, 0 or 1 as the run of digits at a[i...] compares with the one at b[j...] by value; both
// positions are moved past their runs.
int compareNumbers(std::string_view a, std::size_t& i, std::string_view b, std::size_t& j) {
    while (i < a.size() && a[i] == '0' && i + 1 < a.size() && isDigit(a[i + 1])) ++i;
    while (j < b.size() && b[j] == '0' && j + 1 < b.size() && isDigit(b[j + 1])) ++j;
    const std::size_t startA = i, startB = j;
    while (i < a.size() && isDigit(a[i])) ++i;
    while (j < b.size() && isDigit(b[j])) ++j;
    const std::string_view digitsA = a.substr(startA, i - startA);
    const std::string_view digitsB = b.substr(startB, j - startB);
    // Without leading zeros the longer run is the larger number: 10 beats 9 by length alone.
    // Nothing is converted, so long runs can't overflow.
    if (digitsA.size() != digitsB.size()) return digitsA.size() < digitsB.size() ? -1 : 1;
    const int order = digitsA.compare(digitsB);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

}  // namespace

bool naturalLess(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            if (const int order = compareNumbers(a, i, b, j); order != 0) return order < 0;
            continue;
        }
        // Unsigned, so that bytes above 127 sort after ASCII whatever the sign of char.
        const auto ca = static_cast<unsigned char>(lower(a[i]));
        const auto cb = static_cast<unsigned char>(lower(b[j]));
        if (ca != cb) return ca < cb;
        ++i;
        ++j;
    }
    if ((i < a.size()) != (j < b.size())) return j < b.size();
    // "a01" and "a1" tie up to here; the bytes put "a01" first.
    return a < b;
}

}  // namespace slideshow
