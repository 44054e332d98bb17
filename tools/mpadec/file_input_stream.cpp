/*
 * Feeds a Stream from a C file handle without ever seeking. Peeked bytes wait in lookAhead, and a
 * raw read drains them before it touches the file, so bytes come out in file order. Peeking and
 * reading share ended, which stops further reads once fread has returned nothing.
 */
#include "file_input_stream.h"

#include <algorithm>
#include <cstring>

namespace slideshow {

void FileInputStream::open(std::FILE* file) {
    input = file;
    lookAhead.clear();
    ended = false;
    openStream(StreamReadable, 0, 0);
}

int FileInputStream::control(int code, void* pointer, int value) {
    if (code == CtlAtEnd) {
        // The end shows only after a read has come back empty: taking exactly the last byte does
        // not set ended yet.
        return lookAhead.empty() && ended ? 1 : 0;
    }
    return Stream::control(code, pointer, value);
}

void FileInputStream::fillLookAhead(int count) {
    while (static_cast<int>(lookAhead.size()) < count && !ended) {
        const std::size_t old = lookAhead.size();
        lookAhead.resize(static_cast<std::size_t>(count));
        const std::size_t got = std::fread(lookAhead.data() + old, 1, lookAhead.size() - old, input);
        // Cuts off the part fread did not fill, so size() is again the number of real bytes.
        lookAhead.resize(old + got);
        if (got == 0) {
            ended = true;
        }
    }
}

int FileInputStream::rawRead(void* buffer, int count) {
    auto* out = static_cast<unsigned char*>(buffer);
    int done = 0;
    if (!lookAhead.empty()) {
        done = std::min(count, static_cast<int>(lookAhead.size()));
        std::memcpy(out, lookAhead.data(), static_cast<std::size_t>(done));
        lookAhead.erase(lookAhead.begin(), lookAhead.begin() + done);
    }
    while (done < count && !ended) {
        const std::size_t got =
            std::fread(out + done, 1, static_cast<std::size_t>(count - done), input);
        if (got == 0) {
            ended = true;
        }
        done += static_cast<int>(got);
    }
    return done;
}

int FileInputStream::rawPeek(void* buffer, int count) {
    fillLookAhead(count);
    const int n = std::min(count, static_cast<int>(lookAhead.size()));
    std::memcpy(buffer, lookAhead.data(), static_cast<std::size_t>(n));
    return n;
}

}  // namespace slideshow
