/*
 * Turns the show settings between the text a user types and the values in ShowSettings, in both
 * directions. A value is checked before anything is written, so a refused option leaves the
 * settings as they were. Times are whole steps of 10 ms; the fade option and the times file both
 * go through parseSeconds and formatSeconds. A slide without a time of its own is held as 0, which
 * can't clash with a real time because parseSeconds refuses 0.
 */
#include "settings_options.h"

#include <array>
#include <cstdio>
#include <map>

#include "file_io.h"
#include "file_layer.h"
#include "show/show_settings_block.h"

namespace slideshow {

namespace {

// A name added here is accepted by isSettingsOption, but it also needs its own branch in
// applySettingsOption, which otherwise answers "unknown option".
constexpr std::array<std::string_view, 3> valuedOptions = {"--placement", "--background",
                                                           "--transition"};
// isSettingsFlag compares with these two entries by index, so a third flag would have to be added
// there as well.
constexpr std::array<std::string_view, 2> flagOptions = {"--pause-without-focus",
                                                         "--play-without-focus"};

// Gives -1 for a character that is no hex digit; parseColour tests for that before it combines two
// digits.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes exactly '#' and six hex digits in either case: "#1a2B3c" gives 1*16+10 = 26, 2*16+11 = 43
// and 3*16+12 = 60.
std::optional<SettingsColor> parseColour(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    std::array<std::uint8_t, 3> parts{};
    for (std::size_t i = 0; i < 3; ++i) {
        const int high = hexDigit(text[1 + 2 * i]);
        const int low = hexDigit(text[2 + 2 * i]);
        if (high < 0 || low < 0) return std::nullopt;
        parts[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return SettingsColor{parts[0], parts[1], parts[2]};
}

// The result is a view into text, so it lives only as long as text does. '\r' is trimmed too, so
// that files with CRLF line ends read the same as those with LF.
std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

}  // namespace

bool isSettingsOption(std::string_view option) {
    for (std::string_view known : valuedOptions) {
        if (option == known) return true;
    }
    return false;
}

bool isSettingsFlag(std::string_view flag) {
    return flag == flagOptions[0] || flag == flagOptions[1];
}

// Any flag but "--play-without-focus" turns the setting off, so callers need isSettingsFlag first.
// When both flags are applied, the later one wins.
void applySettingsFlag(std::string_view flag, ShowSettings& settings) {
    settings.playWithoutFocus = flag == "--play-without-focus";
}

std::string applySettingsOption(std::string_view option, std::string_view value,
                                ShowSettings& settings) {
    const std::string quoted = "'" + std::string(value) + "'";
    if (option == "--placement") {
        if (value == "stretch") {
            settings.placement = SlidePlacement::stretch;
        } else if (value == "fit") {
            settings.placement = SlidePlacement::fit;
        } else if (value == "centre" || value == "center") {
            settings.placement = SlidePlacement::centre;
        } else {
            return "bad placement " + quoted + ": give stretch, fit or centre";
        }
    } else if (option == "--background") {
        const auto colour = parseColour(value);
        if (!colour) return "bad background " + quoted + ": give #rrggbb, for example #000000";
        settings.background = *colour;
    } else if (option == "--transition") {
        if (value == "none") {
            // fadeSteps keeps its value here, since transitionText doesn't look at it when there
            // is no transition.
            settings.transition = SlideTransition::none;
            return {};
        }
        const std::string_view fade = "fade";
        if (!value.starts_with(fade)) {
            return "bad transition " + quoted + ": give none, fade or fade:SECONDS";
        }
        // A plain "fade" takes the default length from a fresh ShowSettings, not the one already
        // in settings, so it also resets a length set earlier.
        std::uint32_t steps = ShowSettings{}.fadeSteps;
        if (value.size() > fade.size()) {
            // After "fade" only a colon may follow: "fades" ends up as nullopt here, and "fade:"
            // hands parseSeconds an empty text, which it refuses.
            const auto seconds =
                value[fade.size()] == ':' ? parseSeconds(value.substr(fade.size() + 1))
                                          : std::nullopt;
            if (!seconds || *seconds > settingsMaxFadeSteps) {
                return "bad transition " + quoted +
                       ": give fade:SECONDS, above 0 and at most 10, in steps of 0.01";
            }
            steps = *seconds;
        }
        settings.transition = SlideTransition::crossFade;
        settings.fadeSteps = steps;
    } else {
        return "unknown option " + std::string(option);
    }
    return {};
}

// Works in integers, so no rounding comes in: "2.5" gives 2*100 + 5*10 = 250 steps, "0.05" gives 0
// + 0*10 + 5*1 = 5.
std::optional<std::uint32_t> parseSeconds(std::string_view text) {
    const std::size_t point = text.find('.');
    // Without a point, find gives npos and substr(0, npos) is the whole text.
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    // Digits are needed on both sides of a point, so ".5" and "2." are refused. A third decimal is
    // refused rather than rounded.
    if (whole.empty() || whole.size() > 6 || fraction.size() > 2 ||
        (point != std::string_view::npos && fraction.empty())) {
        return std::nullopt;
    }
    std::uint64_t steps = 0;
    for (const char c : whole) {
        if (c < '0' || c > '9') return std::nullopt;
        steps = steps * 10 + static_cast<std::uint64_t>(c - '0');
    }
    steps *= 100;
    // The first decimal counts 10 steps and the second 1, so "0.5" and "0.50" both give 50.
    std::uint64_t scale = 10;
    for (const char c : fraction) {
        if (c < '0' || c > '9') return std::nullopt;
        steps += static_cast<std::uint64_t>(c - '0') * scale;
        scale /= 10;
    }
    if (steps == 0 || steps > settingsMaxSlideSteps) return std::nullopt;
    return static_cast<std::uint32_t>(steps);
}

// Prints two decimals, then strips zeros from the end: 250 goes from "2.50" to "2.5", 200 from
// "2.00" to "2." to "2". Stripping stops at the point, so 1000 becomes "10" and keeps the zero of
// its whole part.
std::string formatSeconds(std::uint32_t steps) {
    char text[32];
    std::snprintf(text, sizeof text, "%u.%02u", steps / 100, steps % 100);
    std::string result = text;
    while (result.back() == '0') result.pop_back();
    if (result.back() == '.') result.pop_back();
    return result;
}

std::string_view placementName(SlidePlacement placement) {
    switch (placement) {
        case SlidePlacement::stretch: return "stretch";
        case SlidePlacement::fit: return "fit";
        case SlidePlacement::centre: return "centre";
    }
    return "stretch";
}

std::string colourText(SettingsColor colour) {
    // Room for '#', six digits and the terminating null.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.red, colour.green, colour.blue);
    return text;
}

std::string transitionText(const ShowSettings& settings) {
    if (settings.transition == SlideTransition::none) return "none";
    return "fade:" + formatSeconds(settings.fadeSteps);
}

// Stops at the first bad line and returns its error with no times at all, so a caller never gets a
// half-read table. When a name is given on several lines, the last one counts.
TimesRead readTimesFile(const std::string& path, const std::vector<std::string>& names) {
    TimesRead result;
    const FileRead file = readFile(pathFromText(path), 1 << 24);
    if (!file.error.empty()) return {{}, file.error};
    // Several slides may have the same picture name, and one line then sets the time of them all;
    // hence a multimap. Its keys are views into names, which must stay unchanged while rows is in
    // use.
    std::multimap<std::string_view, std::size_t> rows;
    for (std::size_t row = 0; row < names.size(); ++row) rows.emplace(names[row], row);
    result.times.assign(names.size(), 0);
    const std::string_view text(reinterpret_cast<const char*>(file.bytes.data()),
                                file.bytes.size());
    std::size_t lineNumber = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = trimmed(text.substr(start, end - start));
        // The last line may lack its '\n'; start then passes the end of text and the loop stops.
        start = end + 1;
        ++lineNumber;
        if (line.empty() || line[0] == '#') continue;
        const std::string where = path + ":" + std::to_string(lineNumber) + ": ";
        // "my photo.jpg 2.5" splits into "my photo.jpg" and "2.5". The line is already trimmed, so
        // neither part can be empty once a blank is found.
        const std::size_t blank = line.find_last_of(" \t");
        if (blank == std::string_view::npos) {
            return {{}, where + "give a picture's name and its time in seconds"};
        }
        const std::string_view name = trimmed(line.substr(0, blank));
        const auto steps = parseSeconds(line.substr(blank + 1));
        if (!steps) {
            return {{}, where + "bad time '" + std::string(line.substr(blank + 1)) +
                            "': give seconds above 0 in steps of 0.01, for example 2.5"};
        }
        const auto [first, last] = rows.equal_range(name);
        if (first == last) {
            return {{}, where + "no slide of the show is named \"" + std::string(name) + "\""};
        }
        for (auto it = first; it != last; ++it) result.times[it->second] = *steps;
    }
    return result;
}

std::string timesFileText(const std::vector<std::uint32_t>& times,
                          const std::vector<std::string>& names) {
    std::string text;
    // Stops at the shorter of the two lists, so neither is read past its end.
    for (std::size_t row = 0; row < times.size() && row < names.size(); ++row) {
        if (times[row] == 0) continue;
        text += names[row] + " " + formatSeconds(times[row]) + "\n";
    }
    return text;
}

}  // namespace slideshow
