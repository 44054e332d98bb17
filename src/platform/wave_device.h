#pragma once
// The wave output device: 16-bit PCM buffers handed to the device one header at a time and
// handed back through a callback on the sound system's own thread.

#include <cstdint>
#include <memory>

namespace slideshow {

// PCM format, field for field WAVEFORMATEX (18 bytes there).
struct WaveFormat {
    std::uint16_t formatTag = 1;  // 1: PCM
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSec = 0;
    std::uint32_t avgBytesPerSec = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t cbSize = 0;
};

// One buffer of PCM. The player owns headers and data blocks; the device only holds a header
// between write and its return through the callback, and reads bufferLength bytes of data.
struct WaveHeader {
    std::uint8_t* data = nullptr;
    std::uint32_t bufferLength = 0;
};

// Receives the headers the device is done with. Called on a thread of the sound system (or
// on the GUI thread from inside reset): it must only hand the header on with
// Platform::postCommand, never touch program state.
class WaveCallback {
public:
    virtual ~WaveCallback() = default;
    virtual void waveBufferDone(WaveHeader* header) = 0;
};

enum class WaveOpenResult {
    Opened,
    Busy,    // another program holds the device (MMSYSERR_ALLOCATED)
    Failed,  // any other refusal
};

// An open device. Every operation runs on the GUI thread; their outcomes are not reported.
class WaveDevice {
public:
    virtual ~WaveDevice() = default;  // closes the device if it is still open

    virtual void prepare(WaveHeader& header) = 0;
    // Queues the header's bufferLength bytes after those already queued; the device plays
    // them in order and returns each header through the callback when it has played it.
    virtual void write(WaveHeader& header) = 0;
    // Stops output at once. Every header written and not yet returned is returned through
    // the callback before reset returns.
    virtual void reset() = 0;
    virtual void unprepare(WaveHeader& header) = 0;
    // Once close returns, the callback is never called again for this device.
    virtual void close() = 0;
};

}  // namespace slideshow
