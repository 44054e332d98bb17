#pragma once
// How the main window's logic receives its notifications: one WindowEvent at a time, on the
// GUI thread, through WindowProcedure::windowProc. The backend turns its own events into these.

#include <cstdint>

namespace slideshow {

enum class WindowMessage {
    SetFocus,   // the main window got the keyboard focus (also when it is given back to it)
    KillFocus,  // it lost the focus: to a child button that was clicked, to a dialog, to
                // another application
    Close,      // the user asked to close the window (close box, system menu, Alt+F4)
    KeyDown,    // a key was pressed while the main window or one of its controls had the
                // focus (the backend hands it to the main window, not to a button)
    Command,    // a click on a child control, or a command posted or sent by the program
    Timer,      // a tick of a timer started with Platform::setTimer
    DisplayChange,  // the screen's size or scale changed under the window (a resized page, a
                    // turned phone, another monitor): the layout is done again
    Other,
};

struct WindowEvent {
    WindowMessage message = WindowMessage::Other;
    // Command: the control or command id in the low 16 bits and the notification code in the
    // high 16 bits; a plain click of a button has code 0, so wParam is then the id alone.
    // Timer: the timer id. KeyDown: the key's code (KeyCode).
    std::uintptr_t wParam = 0;
    // Command: the value posted or sent with the command (0 for a click).
    std::intptr_t lParam = 0;
};

// The codes of a KeyDown, by the Windows virtual-key numbers; a letter key is its capital
// letter's character code ('S'). A backend reports other keys by their own virtual-key number
// or, when it has none, as 0.
namespace KeyCode {
inline constexpr std::uintptr_t Return = 0x0D;
inline constexpr std::uintptr_t Escape = 0x1B;
inline constexpr std::uintptr_t Space = 0x20;
inline constexpr std::uintptr_t PageUp = 0x21;
inline constexpr std::uintptr_t PageDown = 0x22;
inline constexpr std::uintptr_t End = 0x23;
inline constexpr std::uintptr_t Home = 0x24;
inline constexpr std::uintptr_t Left = 0x25;
inline constexpr std::uintptr_t Up = 0x26;
inline constexpr std::uintptr_t Right = 0x27;
inline constexpr std::uintptr_t Down = 0x28;
inline constexpr std::uintptr_t F11 = 0x7A;
inline constexpr std::uintptr_t letter(char capital) { return static_cast<unsigned char>(capital); }
}  // namespace KeyCode

enum class WindowResult {
    DefaultProcessing,  // the backend does what the system does by default; for Close that
                        // is destroying (hiding) the main window; for KeyDown passing the key on
    Handled,            // nothing more
};

class WindowProcedure {
public:
    virtual ~WindowProcedure() = default;
    virtual WindowResult windowProc(const WindowEvent& event) = 0;
};

}  // namespace slideshow
