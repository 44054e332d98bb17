/*
 * Keeps one tooltip window with one tool, a rectangle of the main window. Calls to set the text or
 * the place do nothing until create has succeeded, so create comes first.
 */
#include "backends/win32/win32_caption_tip.h"

#include <commctrl.h>

namespace slideshow::win32 {
namespace {

constexpr UINT_PTR toolId = 1;
constexpr int widestTip = 480;  // long captions wrap at this width, in device pixels

}  // namespace

CaptionTip::~CaptionTip() {
    if (tip_) DestroyWindow(tip_);
}

// The owner window and the id together name the tool, so every message about it starts from this
// same record.
TOOLINFOW CaptionTip::tool() const {
    TOOLINFOW info{};
    // The record as version 5 of the common controls knows it, without the last field.
    info.cbSize = TTTOOLINFOW_V2_SIZE;
    info.hwnd = owner_;
    info.uId = toolId;
    return info;
}

void CaptionTip::create(HWND mainWindow, HINSTANCE instance) {
    // A second call keeps the tooltip already made.
    if (tip_ || !mainWindow) return;
    owner_ = mainWindow;
    tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                           WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, mainWindow, nullptr, instance, nullptr);
    if (!tip_) return;
    TOOLINFOW info = tool();
    // The tooltip watches the owner's mouse messages itself, so the main window needn't relay
    // them.
    info.uFlags = TTF_SUBCLASS;
    info.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    // Setting a width also lets the tooltip use several lines.
    SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, widestTip);
}

void CaptionTip::setText(const std::wstring& text) {
    if (!tip_) return;
    TOOLINFOW info = tool();
    info.lpszText = const_cast<wchar_t*>(text.c_str());  // copied by the tooltip
    SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

void CaptionTip::setPlace(const RECT& place) {
    if (!tip_) return;
    TOOLINFOW info = tool();
    // The rectangle is in the main window's client coordinates.
    info.rect = place;
    SendMessageW(tip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&info));
}

}  // namespace slideshow::win32
