#pragma once
// The wave output device over SDL2's audio device. Written headers queue up in order; SDL's
// audio thread plays them one after another and hands each back through the callback when
// it has played its last byte. Silence fills the output while the queue is empty, except at
// the start: the device's first period waits for the first header, so that a clip does not
// begin with a period of silence when its first buffer comes a moment after the open.

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include <SDL2/SDL_audio.h>

#include "platform/wave_device.h"

namespace slideshow {

class SdlWaveDevice final : public WaveDevice {
public:
    static WaveOpenResult open(const WaveFormat& format, WaveCallback& callback,
                               std::unique_ptr<WaveDevice>& device);
    ~SdlWaveDevice() override;

    void prepare(WaveHeader&) override {}
    void write(WaveHeader& header) override;
    void reset() override;
    void unprepare(WaveHeader&) override {}
    void close() override;

private:
    explicit SdlWaveDevice(WaveCallback& callback) : callback_(callback) {}
    static void audioCallback(void* self, Uint8* stream, int length);
    void fill(Uint8* stream, int length);

    WaveCallback& callback_;
    SDL_AudioDeviceID device_ = 0;
    Uint8 silence_ = 0;
    // Shared with the audio thread; guarded by mutex_.
    std::mutex mutex_;
    std::deque<WaveHeader*> queue_;
    std::condition_variable started_;  // the first write, a reset or the close
    bool begun_ = false;               // the first period may play
    std::uint32_t playedOfFront_ = 0;  // bytes of the front header already played
};

}  // namespace slideshow
