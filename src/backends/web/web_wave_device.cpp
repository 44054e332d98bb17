/*
 * Plays wave buffers through the page's audio, naming each device by an integer handle the page
 * gives out. A device enters itself in a shared table when it is constructed and leaves it in
 * close, so that code holding just a handle can find the object. A buffer is named to the page by
 * its header's address, which reset turns back into a pointer for the callback.
 */
#include "backends/web/web_wave_device.h"

#include <cstdint>
#include <map>
#include <vector>

#include "backends/web/web_js.h"

namespace slideshow {
namespace {

std::map<int, WebWaveDevice*>& openDevices() {
    static std::map<int, WebWaveDevice*> devices;
    return devices;
}

}  // namespace

WebWaveDevice* findWebWaveDevice(int handle) {
    auto found = openDevices().find(handle);
    return found == openDevices().end() ? nullptr : found->second;
}

WaveOpenResult WebWaveDevice::open(const WaveFormat& format, WaveCallback& callback,
                                   std::unique_ptr<WaveDevice>& device) {
    if (format.formatTag != 1 || format.bitsPerSample != 16 || format.channels < 1 ||
        format.channels > 2 || format.samplesPerSec == 0) {
        return WaveOpenResult::Failed;
    }
    const int handle =
        slideshow_js_open_audio(format.channels, static_cast<int>(format.samplesPerSec));
    // The page's handle 0 means failure, which lets handle_ use 0 for a closed device.
    if (handle == 0) return WaveOpenResult::Failed;
    device = std::make_unique<WebWaveDevice>(handle, callback);
    return WaveOpenResult::Opened;
}

WebWaveDevice::WebWaveDevice(int handle, WaveCallback& callback)
    : handle_(handle), callback_(callback) {
    // The table keeps a plain pointer, so the entry must be gone before the object is; the
    // destructor's close sees to that.
    openDevices()[handle] = this;
}

WebWaveDevice::~WebWaveDevice() { close(); }

void WebWaveDevice::write(WaveHeader& header) {
    if (handle_ == 0) return;
    slideshow_js_write_audio(handle_, static_cast<int>(reinterpret_cast<std::uintptr_t>(&header)),
                             header.data, static_cast<int>(header.bufferLength));
}

void WebWaveDevice::reset() {
    if (handle_ == 0) return;
    // The pending count sizes the array before the page fills it with the headers it gives back.
    std::vector<std::int32_t> headers(
        static_cast<std::size_t>(slideshow_js_pending_audio(handle_)));
    const int count =
        slideshow_js_reset_audio(handle_, headers.data(), static_cast<int>(headers.size()));
    for (int i = 0; i < count; ++i) {
        // An address from 0x80000000 up turns negative as an int, but the cast gives the same 32
        // bits back.
        callback_.waveBufferDone(
            reinterpret_cast<WaveHeader*>(static_cast<std::uintptr_t>(headers[i])));
    }
}

void WebWaveDevice::close() {
    if (handle_ == 0) return;
    slideshow_js_close_audio(handle_);
    // The handle is the table's key, so the entry goes before the handle is zeroed.
    openDevices().erase(handle_);
    handle_ = 0;
}

void WebWaveDevice::bufferDone(WaveHeader* header) {
    if (handle_ != 0) callback_.waveBufferDone(header);
}

}  // namespace slideshow
