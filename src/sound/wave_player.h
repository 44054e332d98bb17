#pragma once
// Plays one clip at a time through the wave output device: opens the device in the clip's
// format, keeps up to six 65,536-byte buffers queued by refilling each one as the device
// hands it back, and closes the device when the clip has played out or is stopped.
//
// Everything runs on the GUI thread except deviceCallback, which only posts CmdBufferDone.

#include <array>
#include <cstdint>
#include <memory>

#include "platform/platform.h"
#include "sound/clip_source.h"

namespace slideshow {

// What became of a stop.
enum class StopResult {
    stopped,  // the device is closed (or was not open)
    refused,  // only an idle player was to stop, and a clip still plays
};

// What a returned buffer meant.
enum class BufferResult {
    nothingEnded,  // the clip goes on, or the notice was not this opening's
    clipEnded,     // it was the last buffer out and the clip has played out
};

class WavePlayer final : private WaveCallback {
public:
    static constexpr int headerCount = 6;
    static constexpr int bufferBytes = 65536;

    // Plays clips decoded by a ClipSource.
    explicit WavePlayer(Platform& platform);
    // Plays the PCM of another source, such as one that makes it without decoding.
    WavePlayer(Platform& platform, std::unique_ptr<PcmSource> source);
    ~WavePlayer() override;
    WavePlayer(const WavePlayer&) = delete;
    WavePlayer& operator=(const WavePlayer&) = delete;

    // Cuts off whatever plays and starts the clip of size bytes at data, for the slide at
    // slideIndex. Nothing plays when the clip is empty, doesn't decode, yields no PCM, or
    // the device refuses; a busy device asks the user whether to switch sound off.
    void play(const std::uint8_t* data, std::int32_t size, int slideIndex);
    // Closes the device and forgets the clip. With onlyIfIdle set, a clip that is still
    // playing is left alone: refused.
    StopResult stop(bool onlyIfIdle);
    // One header came back from the device (CmdBufferDone): refills it while PCM remains.
    // Notices that belong to an earlier opening of the device, or name no header of this
    // player, are ignored.
    BufferResult onBufferDone(WaveHeader* header);

    // From a successful device open until the next stop.
    bool clipPlaying() const { return clipPlaying_; }
    // The slide whose clip was last handed to play; -1 before the first.
    int slideIndex() const { return slideIndex_; }

    // How far the current clip has got: headers queued, bytes still expected, its format.
    int queuedCount() const { return queued; }
    int remainingBytes() const { return remaining; }
    const WaveFormat* currentFormat() const { return format.get(); }

private:
    void fillBuffer(WaveHeader& header);
    // Reads the next PCM into the header's block; the bytes read.
    int readInto(WaveHeader& header);
    void queue(WaveHeader& header, int bytes);
    void deviceCallback(WaveHeader* header);
    void waveBufferDone(WaveHeader* header) override { deviceCallback(header); }
    bool ownsHeader(const WaveHeader* header) const;

    Platform& platform;
    std::unique_ptr<WaveFormat> format;
    std::unique_ptr<WaveDevice> device;
    std::array<WaveHeader, headerCount> headers{};
    std::array<std::unique_ptr<std::uint8_t[]>, headerCount> blocks;
    int queued = 0;       // headers handed to the device and not yet seen back
    int bufferCount = 0;  // headers whose data block was obtained
    int remaining = 0;    // PCM bytes the source expects, not yet handed to the device
    std::unique_ptr<PcmSource> source;
    // Notices still to come from earlier openings of the device: the headers a stop found
    // queued. The device returns all of them before reset returns and posts them in order,
    // so they reach onBufferDone before any notice of a later opening.
    int staleNotices = 0;
    bool clipPlaying_ = false;
    bool saidWithoutSound_ = false;  // a missing device is said once a run
    int slideIndex_ = -1;
};

}  // namespace slideshow
