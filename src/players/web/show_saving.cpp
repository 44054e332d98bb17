/*
 * Builds a show package in memory from one folder and hands the outcome to the page. The folder is
 * listed and read through Platform, while buildFolderPackage calls back for a file's bytes and to
 * report progress. Its messages go out first, then one slideshow_js_save_done call ends the job
 * with either the package or the error text.
 */
#include "show_saving.h"

#include <string_view>
#include <vector>

#include "authoring/folder_package.h"
#include "backends/web/web_js.h"
#include "platform/platform.h"

namespace slideshow {

namespace {

void sendMessage(std::string_view text) {
    slideshow_js_save_message(text.data(), static_cast<int>(text.size()));
}

}  // namespace

void saveChosenFiles(Platform& platform, const std::string& folder, int kind) {
    FolderListing entries;
    // A failed listing counts as an empty folder, so buildFolderPackage still decides what the
    // page is told.
    if (platform.listFolder(folder, entries) != FileOpenResult::Opened) entries.clear();
    auto read = [&](std::string_view name, std::vector<std::uint8_t>& bytes) {
        FileBytesPtr file;
        if (platform.openFile(folder + "/" + std::string(name), file) != FileOpenResult::Opened) {
            return false;
        }
        // The span belongs to file, which is local to this lambda, so the content is copied out
        // before returning.
        const std::span<const std::uint8_t> content = file->bytes();
        bytes.assign(content.begin(), content.end());
        return true;
    };
    auto progress = [](std::size_t done, std::size_t total, std::string_view name) {
        slideshow_js_save_progress(static_cast<int>(done), static_cast<int>(total), name.data(),
                                   static_cast<int>(name.size()));
    };
    // create's defaults; the page has no colour management, so fitted pictures keep the
    // colours they are stored in.
    const PictureSettings settings;
    const FolderPackage made = buildFolderPackage(entries, folder, settings, read, progress);
    for (const std::string& message : made.messages) sendMessage(message);
    if (made.bytes.empty()) {
        slideshow_js_save_done(kind, nullptr, 0, made.error.data(),
                               static_cast<int>(made.error.size()));
        return;
    }
    // The bytes belong to made and go with it on return, so the page has to take its copy during
    // this call.
    slideshow_js_save_done(kind, made.bytes.data(), static_cast<int>(made.bytes.size()), "", 0);
}

}  // namespace slideshow
