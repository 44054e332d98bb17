#pragma once
// The main window's fixed geometry, its child control ids and its timer.

namespace slideshow {

inline constexpr int buttonWidth = 20;   // one cell of the button row
inline constexpr int buttonHeight = 18;  // the button row; the slide area starts below it

inline constexpr int pictureControlId = 1;
inline constexpr int playStopButtonId = 2;
inline constexpr int previousButtonId = 3;
inline constexpr int nextButtonId = 4;
inline constexpr int settingsButtonId = 5;
inline constexpr int captionControlId = 6;
inline constexpr int navigationPlaceholderId = 7;

inline constexpr int timerId = 1;
inline constexpr int timerPeriodMs = 100;

}  // namespace slideshow
