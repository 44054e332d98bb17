#pragma once
// The caption's whole text as a tooltip over the caption's place in the button row, for a
// caption cut off with "…". The tool is a rectangle of the main window: the caption static
// lets the mouse through to it.

#include <windows.h>
#include <commctrl.h>

#include <string>

namespace slideshow::win32 {

class CaptionTip {
public:
    CaptionTip() = default;
    ~CaptionTip();
    CaptionTip(const CaptionTip&) = delete;
    CaptionTip& operator=(const CaptionTip&) = delete;

    void create(HWND mainWindow, HINSTANCE instance);
    void setText(const std::wstring& text);
    void setPlace(const RECT& place);

private:
    TOOLINFOW tool() const;

    HWND tip_ = nullptr;
    HWND owner_ = nullptr;
};

}  // namespace slideshow::win32
