#pragma once
// The settings dialog ("SlideShow Control", resource 112) as data: its caption, size, font and
// its 50 controls in tab order. Every backend builds the dialog from this one description.

#include "platform/dialog.h"

namespace slideshow {

// Control ids of the settings dialog.
inline constexpr int soundCheck = 1001;
inline constexpr int fullScreenWidthEdit = 1002;
inline constexpr int delayEdit = 1003;
inline constexpr int fullWindowRadio = 1004;
inline constexpr int customWidthEdit = 1005;
inline constexpr int customHeightEdit = 1006;
inline constexpr int proportionsCheck = 1007;
inline constexpr int fullScreenHeightEdit = 1008;
inline constexpr int defaultWidthEdit = 1009;
inline constexpr int defaultHeightEdit = 1010;
inline constexpr int fullScreenRadio = 1023;
inline constexpr int defaultSizeRadio = 1024;
inline constexpr int customSizeRadio = 1025;
inline constexpr int centerRadio = 1026;
inline constexpr int colorSwatch = 1028;
inline constexpr int redTrackbar = 1030;
inline constexpr int synchronizeCheck = 1032;
inline constexpr int blueTrackbar = 1033;
inline constexpr int greenTrackbar = 1034;

inline constexpr int settingsDialogId = 112;
// The picture the swatch shows until the dialog first paints it (60 x 20 pixels).
inline constexpr int swatchBitmapId = 126;

const DialogTemplate& settingsDialogTemplate();

}  // namespace slideshow
