#pragma once
// Commands the sound side delivers to the main window.

namespace slideshow {

// Posted from the wave device's thread: one buffer came back; lParam is its WaveHeader.
inline constexpr int CmdBufferDone = 6;
// Sent on the GUI thread: the user chose to switch sound off because the device was busy.
inline constexpr int CmdSoundOff = 7;

}  // namespace slideshow
