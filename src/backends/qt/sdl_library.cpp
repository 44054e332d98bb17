/*
 * Opens SDL2 at run time and gathers the addresses of its audio functions in one table. sdlAudio
 * makes the single attempt and keeps its outcome, while loadedSdlAudio only reads that outcome and
 * so never causes a load.
 */
#include "backends/qt/sdl_library.h"

#include <dlfcn.h>

#include <optional>

namespace slideshow {
namespace {

// Function is deduced from the table's field, so the cast follows the type SDL's header declares.
template <typename Function>
bool find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

std::optional<SdlAudioFunctions> load() {
    // The library stays loaded to the end of the process: SDL's threads run its code.
    void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return std::nullopt;
    SdlAudioFunctions f{};
    // The first missing name ends the chain, and the partly filled table is dropped.
    if (find(library, "SDL_WasInit", f.wasInit) && find(library, "SDL_SetHint", f.setHint) &&
        find(library, "SDL_InitSubSystem", f.initSubSystem) &&
        find(library, "SDL_QuitSubSystem", f.quitSubSystem) &&
        find(library, "SDL_OpenAudioDevice", f.openAudioDevice) &&
        find(library, "SDL_PauseAudioDevice", f.pauseAudioDevice) &&
        find(library, "SDL_LockAudioDevice", f.lockAudioDevice) &&
        find(library, "SDL_UnlockAudioDevice", f.unlockAudioDevice) &&
        find(library, "SDL_CloseAudioDevice", f.closeAudioDevice) &&
        find(library, "SDL_GetError", f.getError)) {
        return f;
    }
    return std::nullopt;
}

bool tried = false;
// Empty before the first attempt and after a failed one; tried tells the two apart.
std::optional<SdlAudioFunctions> functions;

}  // namespace

const SdlAudioFunctions* sdlAudio() {
    if (!tried) {
        // Set whatever load returns, so a failure isn't retried.
        tried = true;
        functions = load();
    }
    return loadedSdlAudio();
}

const SdlAudioFunctions* loadedSdlAudio() { return functions ? &*functions : nullptr; }

}  // namespace slideshow
