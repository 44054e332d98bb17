#pragma once
// A non-seekable Stream over a C file handle (standard input): no length, no seeking, and a
// small look-ahead so that peek works.

#include <cstdio>
#include <vector>

#include "stream/stream.h"

namespace slideshow {

class FileInputStream : public Stream {
public:
    // Reads from file, which stays owned by the caller.
    void open(std::FILE* file);
    int control(int code, void* pointer, int value) override;

protected:
    int rawRead(void* buffer, int count) override;
    int rawPeek(void* buffer, int count) override;

private:
    // Tops the look-ahead up to count bytes, fewer at the end of the file.
    void fillLookAhead(int count);

    std::FILE* input = nullptr;
    std::vector<unsigned char> lookAhead;
    bool ended = false;
};

}  // namespace slideshow
