#pragma once
// The show-settings options that create and set share, their values as the user writes them,
// and the per-slide times file.
//
// The times file (--times FILE): one slide per line, "NAME SECONDS", NAME being the picture's
// file name as the package stores it (the last blank separates it from the time, so a name may
// hold blanks), SECONDS above 0 in steps of 0.01. Blank lines and lines starting with '#' are
// left out. Slides not named keep the show's delay.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "show/show_settings.h"

namespace slideshow {

// The options with a value, and the flags.
bool isSettingsOption(std::string_view option);
bool isSettingsFlag(std::string_view flag);

// Sets the flag's setting.
void applySettingsFlag(std::string_view flag, ShowSettings& settings);
// Sets the option's setting from value; returns "" or what is wrong with the value. --times
// is not handled here (it needs the slides' names).
std::string applySettingsOption(std::string_view option, std::string_view value,
                                ShowSettings& settings);

// "2", "0.25": seconds in 10-ms steps, above 0 and at most one day.
std::optional<std::uint32_t> parseSeconds(std::string_view text);
// Steps of 10 ms as seconds, without trailing zeros: "2", "0.5", "0.25".
std::string formatSeconds(std::uint32_t steps);

std::string_view placementName(SlidePlacement placement);
std::string colourText(SettingsColor colour);          // "#rrggbb"
std::string transitionText(const ShowSettings& settings);  // "none", "fade:0.5"

struct TimesRead {
    std::vector<std::uint32_t> times;  // one per slide, 0 for slides not named
    std::string error;                 // "" when the file was read
};
// Reads a times file for the slides of the given names, in row order.
TimesRead readTimesFile(const std::string& path, const std::vector<std::string>& names);
// The times file text for those slides; "" when none has a time of its own.
std::string timesFileText(const std::vector<std::uint32_t>& times,
                          const std::vector<std::string>& names);

}  // namespace slideshow
