#pragma once
// The wave output device on Web Audio: each written buffer's PCM is copied to the page, which
// plays the buffers in order and queues a WaveDone event for each one it has played.

#include <memory>

#include "platform/wave_device.h"

namespace slideshow {

class WebWaveDevice final : public WaveDevice {
public:
    // 16-bit PCM, one or two channels.
    static WaveOpenResult open(const WaveFormat& format, WaveCallback& callback,
                               std::unique_ptr<WaveDevice>& device);

    WebWaveDevice(int handle, WaveCallback& callback);
    ~WebWaveDevice() override;
    WebWaveDevice(const WebWaveDevice&) = delete;
    WebWaveDevice& operator=(const WebWaveDevice&) = delete;

    void prepare(WaveHeader&) override {}
    void write(WaveHeader& header) override;
    void reset() override;
    void unprepare(WaveHeader&) override {}
    void close() override;

    // The page has played the header.
    void bufferDone(WaveHeader* header);

private:
    int handle_;  // 0 once closed
    WaveCallback& callback_;
};

// The open device with that page handle, or null (closed: its late events are dropped).
WebWaveDevice* findWebWaveDevice(int handle);

}  // namespace slideshow
