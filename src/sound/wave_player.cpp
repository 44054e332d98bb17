#include "sound/wave_player.h"

#include <algorithm>
#include <new>

#include "sound/sound_commands.h"

namespace slideshow {

namespace {

// The question and its caption are the program's own texts, misspellings kept on purpose.
constexpr std::string_view busyQuestion = "Sound device is occupy.\n\n  Disable sound?";
constexpr std::string_view busyCaption = "Eror";
constexpr std::string_view noDeviceText = "no sound device; the show goes on without sound";

}  // namespace

WavePlayer::WavePlayer(Platform& platform) : WavePlayer(platform, std::make_unique<ClipSource>()) {}

WavePlayer::WavePlayer(Platform& platform, std::unique_ptr<PcmSource> source)
    : platform(platform), source(std::move(source)) {
    // Only the headers whose block was obtained are used, packed at the front.
    for (auto& block : blocks) {
        block.reset(new (std::nothrow) std::uint8_t[bufferBytes]);
        if (!block) continue;
        WaveHeader& header = headers[static_cast<std::size_t>(bufferCount)];
        header.data = block.get();
        header.bufferLength = bufferBytes;
        ++bufferCount;
    }
}

WavePlayer::~WavePlayer() { stop(false); }

void WavePlayer::play(const std::uint8_t* data, std::int32_t size, int index) {
    slideIndex_ = index;
    if (size == 0 || data == nullptr) return;
    stop(false);
    format = source->openClip(data, size, remaining);
    if (!format) return;
    // The first buffer is decoded before the device opens, so that the device starts on the
    // clip's first samples rather than on silence while the decoder works.
    const int first = bufferCount > 0 ? readInto(headers[0]) : 0;
    const WaveOpenResult opened = platform.openWaveDevice(*format, *this, device);
    if (opened == WaveOpenResult::Busy) {
        device.reset();
        if (platform.askYesNo(busyQuestion, busyCaption)) platform.sendCommand(CmdSoundOff, 0);
        return;
    }
    if (opened != WaveOpenResult::Opened || !device) {
        device.reset();
        if (!saidWithoutSound_) platform.noteWithoutSound(noDeviceText);
        saidWithoutSound_ = true;
        return;
    }
    clipPlaying_ = true;
    if (bufferCount > 0) queue(headers[0], first);
    for (int i = 1; i < bufferCount; ++i) fillBuffer(headers[static_cast<std::size_t>(i)]);
    // A clip that yields no PCM at all (a length of 0, or a decoder that runs dry at once)
    // would never be handed back and so never end: it counts as a clip that can't be played.
    if (queued == 0) stop(false);
}

StopResult WavePlayer::stop(bool onlyIfIdle) {
    if (device) {
        if (onlyIfIdle && clipPlaying_) return StopResult::refused;
        clipPlaying_ = false;
        device->reset();
        staleNotices += queued;
        queued = 0;
        for (int i = 0; i < bufferCount; ++i) {
            device->unprepare(headers[static_cast<std::size_t>(i)]);
        }
        device->close();
    }
    remaining = 0;
    device.reset();
    format.reset();
    clipPlaying_ = false;
    return StopResult::stopped;
}

BufferResult WavePlayer::onBufferDone(WaveHeader* header) {
    if (!ownsHeader(header)) return BufferResult::nothingEnded;
    if (staleNotices > 0) {
        --staleNotices;
        return BufferResult::nothingEnded;
    }
    if (queued == 0) return BufferResult::nothingEnded;
    --queued;
    fillBuffer(*header);
    if (queued != 0) return BufferResult::nothingEnded;
    stop(false);
    return BufferResult::clipEnded;
}

void WavePlayer::fillBuffer(WaveHeader& header) {
    if (!clipPlaying_) return;
    queue(header, readInto(header));
}

int WavePlayer::readInto(WaveHeader& header) {
    // The clip plays until its source runs dry: the length the source expects is only an
    // estimate for most streams, and stopping at it would cut a clip short.
    const int got = std::clamp(source->readPcm(header.data, bufferBytes), 0, bufferBytes);
    header.bufferLength = static_cast<std::uint32_t>(got);
    return got;
}

void WavePlayer::queue(WaveHeader& header, int bytes) {
    if (bytes == 0) return;
    remaining = std::max(0, remaining - bytes);
    ++queued;
    device->prepare(header);
    device->write(header);
}

void WavePlayer::deviceCallback(WaveHeader* header) {
    platform.postCommand(CmdBufferDone, reinterpret_cast<std::intptr_t>(header));
}

bool WavePlayer::ownsHeader(const WaveHeader* header) const {
    for (int i = 0; i < bufferCount; ++i) {
        if (header == &headers[static_cast<std::size_t>(i)]) return true;
    }
    return false;
}

}  // namespace slideshow
