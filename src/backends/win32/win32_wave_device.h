#pragma once
// The wave output device of the Windows backend: WINMM's waveOut functions with a callback
// function, which hands each returned buffer to the player's WaveCallback.

#include <memory>

#include "platform/wave_device.h"

namespace slideshow::win32 {

WaveOpenResult openWaveOut(const WaveFormat& format, WaveCallback& callback,
                           std::unique_ptr<WaveDevice>& device);

}  // namespace slideshow::win32
