#pragma once
// The page's side of the web backend: functions of web_library.js, which owns the DOM, the
// timers and Web Audio. Texts go over as UTF-8 (pointer and length), made by the text rule;
// images are addressed by the handles slideshow_js_create_image gives out. The page gets the
// kinds below, and the control and key constants of the platform interface, from these
// headers at build time (write_page_constants.cmake).

#include <cstdint>

extern "C" {

// One event the page queued: a click, a timer tick, a returned wave buffer, a dialog item's
// command or notification, a key.
struct WebEvent {
    std::int32_t kind;
    std::int32_t a;
    std::int32_t b;
    std::int32_t c;
};

// Waits (the program is suspended meanwhile) until the page has an event, then fills it in.
void slideshow_js_wait_event(WebEvent* event);
// Fills in the next event without waiting; 0 when there is none.
int slideshow_js_poll_event(WebEvent* event);
// Sleeps until the page is idle (it has painted and handled its input), or briefly.
void slideshow_js_wait_idle();

// The package the page carries or the user chose: waits until there is one; its size as the
// page's source reports it, or -1 when the page has no other package to offer.
double slideshow_js_wait_package();
// Waits for length bytes of the package at offset, into destination; 1 when they came, 0
// when they could not be had.
int slideshow_js_read_package(double offset, std::uint8_t* destination, int length);
// The bytes at offset will probably be read soon: the page may fetch them meanwhile.
void slideshow_js_prefetch_package(double offset, double length);
// Its name for messages, as UTF-8 into destination (at most capacity bytes, NUL included).
int slideshow_js_package_name(char* destination, int capacity);
// Pictures with their captions and clips that the user chose or dropped instead of a package:
// how many (0 when a package came), each one's name (UTF-8, NUL included in capacity) and
// size, and its bytes into destination.
int slideshow_js_file_count();
int slideshow_js_file_name(int index, char* destination, int capacity);
int slideshow_js_file_size(int index);
void slideshow_js_take_file(int index, std::uint8_t* destination);
// The package was refused (the player has said why): its window goes, and a page that asks
// for packages asks again.
void slideshow_js_package_refused();
// Saving the chosen files as a show: the fitting's progress (done of total, the picture being
// fitted), then waits until the page has painted it.
void slideshow_js_save_progress(int done, int total, const char* name, int nameLength);
// One of the per-file messages of making the show (notes, warnings, errors).
void slideshow_js_save_message(const char* text, int length);
// The made package (kind: a WebSaveKind) for the page to offer as a download; or, when bytes
// is null, the reason none was made.
void slideshow_js_save_done(int kind, const std::uint8_t* bytes, int length, const char* error,
                            int errorLength);
// Why the program can't start, in a message box with an OK button; the OK comes as an Answer.
void slideshow_js_report_failure(const char* text, int textLength, const char* caption,
                                 int captionLength);

void slideshow_js_create_window(const char* title, int titleLength);
void slideshow_js_set_title(const char* title, int titleLength);
void slideshow_js_show_window();
void slideshow_js_set_client_size(int width, int height);
int slideshow_js_screen_width();
int slideshow_js_screen_height();
// CSS pixels to device pixels (devicePixelRatio).
double slideshow_js_device_scale();
// Asks the browser for full screen (and landscape, where it allows it) or leaves it.
void slideshow_js_set_full_screen(int on);
// Tells the page which bitmap resource an image is, for the buttons' accessible names.
void slideshow_js_name_image(int image, int resourceId);
void slideshow_js_set_background(int red, int green, int blue);
// A cross-fade of the slide area (below top) from how it looks now, over durationMs.
void slideshow_js_begin_cross_fade(int pictureId, int top, int durationMs);
void slideshow_js_finish_cross_fade();

void slideshow_js_create_control(int id, int kind, unsigned style, int x, int y, int width,
                                 int height, const char* text, int textLength);
void slideshow_js_set_control_text(int id, const char* text, int textLength);
void slideshow_js_set_control_image(int id, int image);
void slideshow_js_show_control(int id, int visible);
void slideshow_js_move_control(int id, int x, int y, int width, int height);

// An image from width x height RGBA pixels, top row first; its handle.
int slideshow_js_create_image(int width, int height, const std::uint8_t* rgba);
void slideshow_js_free_image(int image);

void slideshow_js_set_timer(int id, int periodMs);
void slideshow_js_kill_timer(int id);

// The modal dialog: made from its description, closed by slideshow_js_close_dialog.
void slideshow_js_open_dialog(const char* caption, int captionLength, int width, int height);
// group: the number of the radio group the item is in; image: what a bitmap static shows.
void slideshow_js_add_dialog_item(int id, int kind, unsigned style, int x, int y, int width,
                                  int height, const char* text, int textLength, int group,
                                  int image);
void slideshow_js_show_dialog();
void slideshow_js_close_dialog();
void slideshow_js_set_item_text(int id, const char* text, int textLength);
// The item's text as UTF-8 into destination (at most capacity bytes, NUL included); its length.
int slideshow_js_item_text(int id, char* destination, int capacity);
void slideshow_js_set_checked(int id, int checked);
int slideshow_js_is_checked(int id);
void slideshow_js_set_trackbar(int id, int minimum, int maximum, int position);
int slideshow_js_trackbar_position(int id);
void slideshow_js_set_item_image(int id, int image);

// A question with the buttons Yes and No; the answer comes as an event.
void slideshow_js_ask(const char* text, int textLength, const char* caption, int captionLength);

// Web Audio: one output per open device.
int slideshow_js_open_audio(int channels, int samplesPerSecond);
void slideshow_js_write_audio(int device, int header, const std::uint8_t* pcm, int bytes);
// Stops output; writes the headers not yet returned into headers (at most capacity) in the
// order they were written, removing their queued events; their number.
int slideshow_js_reset_audio(int device, std::int32_t* headers, int capacity);
int slideshow_js_pending_audio(int device);
void slideshow_js_close_audio(int device);
}

namespace slideshow {

// The kinds of WebEvent.
enum class WebEventKind : std::int32_t {
    None = 0,
    Click = 1,          // a: control id
    Timer = 2,          // a: timer id
    WaveDone = 3,       // a: device, b: header
    DialogCommand = 4,  // a: item id
    DialogNotify = 5,   // a: item id (a trackbar that was let go)
    Key = 6,            // a: the key's code (KeyCode)
    Answer = 7,         // a: 1 yes (or OK), 0 no
    DisplayChange = 8,  // the page was resized or turned; a: 1 when it is in full screen now
    Save = 9,           // the chosen files are to be saved; a: a WebSaveKind
};

// What the page saves the chosen files as.
enum class WebSaveKind : std::int32_t {
    Show = 0,  // a .show package
    Page = 1,  // a one-file web page that plays it
};

}  // namespace slideshow
