#include "backends/win32/win32_wave_device.h"

#include <windows.h>
#include <mmsystem.h>

#include <map>

namespace slideshow::win32 {

namespace {

// Runs on a thread of the sound system: it reads only the header it is given, whose dwUser
// names the player's WaveHeader, and hands that on.
void CALLBACK waveOutCallback(HWAVEOUT, UINT message, DWORD_PTR instance, DWORD_PTR param1,
                              DWORD_PTR) {
    if (message != WOM_DONE) {
        return;
    }
    auto* callback = reinterpret_cast<WaveCallback*>(instance);
    const auto* systemHeader = reinterpret_cast<const WAVEHDR*>(param1);
    callback->waveBufferDone(reinterpret_cast<WaveHeader*>(systemHeader->dwUser));
}

class Win32WaveDevice final : public WaveDevice {
public:
    explicit Win32WaveDevice(HWAVEOUT device) : device_(device) {}
    ~Win32WaveDevice() override { close(); }
    Win32WaveDevice(const Win32WaveDevice&) = delete;
    Win32WaveDevice& operator=(const Win32WaveDevice&) = delete;

    void prepare(WaveHeader& header) override {
        if (!device_) return;
        WAVEHDR& systemHeader = systemHeaderFor(header);
        waveOutPrepareHeader(device_, &systemHeader, sizeof systemHeader);
    }

    void write(WaveHeader& header) override {
        if (!device_) return;
        WAVEHDR& systemHeader = systemHeaderFor(header);
        waveOutWrite(device_, &systemHeader, sizeof systemHeader);
    }

    void reset() override {
        if (device_) waveOutReset(device_);
    }

    void unprepare(WaveHeader& header) override {
        if (!device_) return;
        const auto found = headers_.find(&header);
        if (found != headers_.end()) {
            waveOutUnprepareHeader(device_, found->second.get(), sizeof(WAVEHDR));
        }
    }

    // The device refuses to close while it still holds buffers; those are handed back
    // first, so that no callback comes after close returns.
    void close() override {
        if (device_) {
            if (waveOutClose(device_) == WAVERR_STILLPLAYING) {
                waveOutReset(device_);
                waveOutClose(device_);
            }
            device_ = nullptr;
        }
    }

private:
    // The system's header for one of the player's, made on first use and kept while the
    // device lives, so that the device may hold it between write and its return. The data
    // and length are taken from the player's header each time, before preparing or writing.
    WAVEHDR& systemHeaderFor(WaveHeader& header) {
        std::unique_ptr<WAVEHDR>& slot = headers_[&header];
        if (!slot) {
            slot = std::make_unique<WAVEHDR>();
            slot->dwUser = reinterpret_cast<DWORD_PTR>(&header);
        }
        slot->lpData = reinterpret_cast<LPSTR>(header.data);
        slot->dwBufferLength = header.bufferLength;
        return *slot;
    }

    HWAVEOUT device_;
    std::map<WaveHeader*, std::unique_ptr<WAVEHDR>> headers_;
};

}  // namespace

WaveOpenResult openWaveOut(const WaveFormat& format, WaveCallback& callback,
                           std::unique_ptr<WaveDevice>& device) {
    WAVEFORMATEX systemFormat{};
    systemFormat.wFormatTag = format.formatTag;
    systemFormat.nChannels = format.channels;
    systemFormat.nSamplesPerSec = format.samplesPerSec;
    systemFormat.nAvgBytesPerSec = format.avgBytesPerSec;
    systemFormat.nBlockAlign = format.blockAlign;
    systemFormat.wBitsPerSample = format.bitsPerSample;
    systemFormat.cbSize = format.cbSize;

    HWAVEOUT handle = nullptr;
    const MMRESULT result = waveOutOpen(&handle, WAVE_MAPPER, &systemFormat,
                                        reinterpret_cast<DWORD_PTR>(&waveOutCallback),
                                        reinterpret_cast<DWORD_PTR>(&callback), CALLBACK_FUNCTION);
    if (result == MMSYSERR_NOERROR) {
        device = std::make_unique<Win32WaveDevice>(handle);
        return WaveOpenResult::Opened;
    }
    return result == MMSYSERR_ALLOCATED ? WaveOpenResult::Busy : WaveOpenResult::Failed;
}

}  // namespace slideshow::win32
