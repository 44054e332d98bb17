/*
 * Puts the result of reading a settings block into words. The settings are printed whatever the
 * block's state, and come from read.settings each time, so the lines that speak of the players'
 * defaults rely on the reader having left those there when a block is absent or ignored.
 */
#include "settings_report.h"

#include "settings_options.h"

namespace slideshow {

std::vector<std::string> settingsLines(const SettingsBlockRead& read) {
    std::vector<std::string> lines;
    using State = SettingsBlockRead::State;
    switch (read.state) {
        case State::found: lines.push_back("settings block: version 1"); break;
        case State::absent:
            lines.push_back("settings block: none (the players' defaults below)");
            break;
        case State::unknownVersion:
        case State::damaged:
            lines.push_back("settings block: ignored: " + read.problem +
                            " (the players' defaults below)");
            break;
    }
    const ShowSettings& settings = read.settings;
    lines.push_back("placement: " + std::string(placementName(settings.placement)));
    lines.push_back("background: " + colourText(settings.background));
    lines.push_back("transition: " + transitionText(settings));
    lines.push_back(std::string("without focus: ") +
                    (settings.playWithoutFocus ? "plays on" : "pauses"));
    return lines;
}

std::string slideTimeText(const SettingsBlockRead& read, std::size_t row) {
    const std::uint32_t steps = slideTimeSteps(read.settings, row);
    // 0 steps means no time of its own; 250 steps give ", time 2.5 s", with the comma in front so
    // that it can follow other text.
    return steps == 0 ? std::string() : ", time " + formatSeconds(steps) + " s";
}

}  // namespace slideshow
