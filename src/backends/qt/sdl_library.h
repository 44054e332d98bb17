#pragma once
// SDL's audio functions, from the SDL library loaded when the first clip plays. Linking SDL
// would load it, and the sound libraries it needs (PulseAudio, ALSA, their codecs), at every
// start, before the first slide could be painted.

#include <SDL2/SDL.h>

namespace slideshow {

struct SdlAudioFunctions {
    decltype(&SDL_WasInit) wasInit;
    decltype(&SDL_SetHint) setHint;
    decltype(&SDL_InitSubSystem) initSubSystem;
    decltype(&SDL_QuitSubSystem) quitSubSystem;
    decltype(&SDL_OpenAudioDevice) openAudioDevice;
    decltype(&SDL_PauseAudioDevice) pauseAudioDevice;
    decltype(&SDL_LockAudioDevice) lockAudioDevice;
    decltype(&SDL_UnlockAudioDevice) unlockAudioDevice;
    decltype(&SDL_CloseAudioDevice) closeAudioDevice;
    decltype(&SDL_GetError) getError;
};

// Loads the library on the first call (GUI thread only); null when it or one of the
// functions can't be found, and then on every later call.
const SdlAudioFunctions* sdlAudio();
// The functions once sdlAudio has loaded them; null before.
const SdlAudioFunctions* loadedSdlAudio();

}  // namespace slideshow
