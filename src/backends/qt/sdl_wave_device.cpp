#include "backends/qt/sdl_wave_device.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string_view>
#include <vector>

#include "backends/qt/sdl_library.h"

namespace slideshow {
namespace {

// About 93 ms at 44.1 kHz: short enough for a prompt stop, long enough not to underrun.
constexpr Uint16 samplesPerCallback = 4096;

// How long the device's first period waits for the first header at most.
constexpr auto firstHeaderWait = std::chrono::milliseconds(500);

// SDL, loaded and its audio started when the first clip plays; null when that fails.
const SdlAudioFunctions* audioReady() {
    const SdlAudioFunctions* sdl = sdlAudio();
    if (sdl == nullptr) return nullptr;
    if (sdl->wasInit(SDL_INIT_AUDIO) != 0) return sdl;
    // SDL would otherwise turn SIGINT and SIGTERM into events that nobody reads here, and
    // the player could no longer be interrupted or terminated.
    sdl->setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return sdl->initSubSystem(SDL_INIT_AUDIO) == 0 ? sdl : nullptr;
}

// SDL reports a device that another program holds only through its error text.
bool looksBusy(const char* error) {
    std::string_view text = error ? error : "";
    return text.find("busy") != std::string_view::npos || text.find("Busy") != std::string_view::npos;
}

}  // namespace

WaveOpenResult SdlWaveDevice::open(const WaveFormat& format, WaveCallback& callback,
                                   std::unique_ptr<WaveDevice>& device) {
    if (format.formatTag != 1 || format.bitsPerSample != 16 || format.channels < 1 ||
        format.channels > 2 || format.samplesPerSec == 0) {
        return WaveOpenResult::Failed;
    }
    const SdlAudioFunctions* sdl = audioReady();
    if (sdl == nullptr) return WaveOpenResult::Failed;

    std::unique_ptr<SdlWaveDevice> opened(new SdlWaveDevice(callback));
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(format.samplesPerSec);
    wanted.format = AUDIO_S16LSB;
    wanted.channels = static_cast<Uint8>(format.channels);
    wanted.samples = samplesPerCallback;
    wanted.callback = &SdlWaveDevice::audioCallback;
    wanted.userdata = opened.get();
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the hardware wants, so the PCM goes out as
    // the decoder made it.
    opened->device_ = sdl->openAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (opened->device_ == 0) {
        return looksBusy(sdl->getError()) ? WaveOpenResult::Busy : WaveOpenResult::Failed;
    }
    opened->silence_ = obtained.silence;
    sdl->pauseAudioDevice(opened->device_, 0);
    device = std::move(opened);
    return WaveOpenResult::Opened;
}

SdlWaveDevice::~SdlWaveDevice() { close(); }

void SdlWaveDevice::write(WaveHeader& header) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(&header);
        begun_ = true;
    }
    started_.notify_all();
}

void SdlWaveDevice::reset() {
    std::deque<WaveHeader*> returned;
    // A first period still waiting for a header goes on first: it holds the device's lock.
    {
        std::lock_guard lock(mutex_);
        begun_ = true;
    }
    started_.notify_all();
    // A device is open only once SDL is loaded.
    const SdlAudioFunctions* sdl = loadedSdlAudio();
    if (device_ != 0) sdl->lockAudioDevice(device_);
    {
        std::lock_guard lock(mutex_);
        returned.swap(queue_);
        playedOfFront_ = 0;
    }
    if (device_ != 0) sdl->unlockAudioDevice(device_);
    for (WaveHeader* header : returned) callback_.waveBufferDone(header);
}

void SdlWaveDevice::close() {
    if (device_ == 0) return;
    {
        std::lock_guard lock(mutex_);
        begun_ = true;
    }
    started_.notify_all();
    // Waits for a running audio callback to finish; none runs afterwards.
    loadedSdlAudio()->closeAudioDevice(device_);
    device_ = 0;
}

void SdlWaveDevice::audioCallback(void* self, Uint8* stream, int length) {
    static_cast<SdlWaveDevice*>(self)->fill(stream, length);
}

void SdlWaveDevice::fill(Uint8* stream, int length) {
    std::vector<WaveHeader*> done;
    {
        std::unique_lock lock(mutex_);
        if (!begun_) started_.wait_for(lock, firstHeaderWait, [&] { return begun_; });
        begun_ = true;
        while (length > 0 && !queue_.empty()) {
            WaveHeader* front = queue_.front();
            const std::uint32_t left = front->bufferLength - std::min(playedOfFront_, front->bufferLength);
            const auto take = static_cast<int>(std::min<std::uint32_t>(left, static_cast<std::uint32_t>(length)));
            std::memcpy(stream, front->data + playedOfFront_, static_cast<std::size_t>(take));
            stream += take;
            length -= take;
            playedOfFront_ += static_cast<std::uint32_t>(take);
            if (playedOfFront_ >= front->bufferLength) {
                queue_.pop_front();
                playedOfFront_ = 0;
                done.push_back(front);
            }
        }
    }
    if (length > 0) std::memset(stream, silence_, static_cast<std::size_t>(length));
    for (WaveHeader* header : done) callback_.waveBufferDone(header);
}

}  // namespace slideshow
