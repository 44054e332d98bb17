// The settings dialog: what it shows, what OK takes, the sound switch and the swatch.
#include "app_test_support.h"
#include "settings/dialog_template.h"
#include "settings/scan_integer.h"

namespace slideshow::testing {
namespace {

// Each test starts a show, then drives the dialog through a script given to runDialog. The script
// runs while the dialog is open, so checks inside it see the controls and checks after it see what
// the show took.
class SettingsDialogTest : public AppTest {
protected:
    // The two slides are synchronised (third argument 1), and slide 0 carries ten seconds of
    // sound, long enough to be still playing whenever a test looks at the player. The ASSERT
    // inside this void helper leaves the helper alone, so after a failed start the calling test
    // still runs on.
    void startShow(int delayTicks = 10) {
        PackageContents contents = contentsOf(2, delayTicks, 1);
        contents.slides[0].sound = secondsClip(0, 10);
        ASSERT_EQ(start(contents), 1);
    }
    // The cast gives null both for a missing image and for one of another type, so callers assert
    // on the pointer before they read it.
    const fake::FakeImage* swatch(fake::FakeDialog& dialog) {
        return dynamic_cast<const fake::FakeImage*>(dialog.itemImage(colorSwatch));
    }
};

// A delay of 15 ticks is 1.5 s, and the box shows whole seconds, hence "1". Pressing OK without
// typing must not turn that rounded text back into 10 ticks.
TEST_F(SettingsDialogTest, OpeningShowsTheShowsValues) {
    startShow(15);
    // keepProportions is set through a changed copy of the show's own settings, so the other
    // values stay as the package gave them while the check box gets something to show.
    DisplaySettings proportions = show().displaySettings();
    proportions.keepProportions = true;
    show().applySettings(proportions);
    runDialog([&](fake::FakeDialog& dialog) {
        EXPECT_EQ(dialog.itemText(delayEdit, 259), "1");
        EXPECT_EQ(dialog.itemText(fullScreenWidthEdit, 259), "1018");
        EXPECT_EQ(dialog.itemText(fullScreenHeightEdit, 259), "725");
        EXPECT_EQ(dialog.itemText(defaultWidthEdit, 259), "800");
        EXPECT_EQ(dialog.itemText(defaultHeightEdit, 259), "600");
        EXPECT_EQ(dialog.itemText(customWidthEdit, 259), "800");
        EXPECT_EQ(dialog.itemText(customHeightEdit, 259), "600");
        for (int id : {soundCheck, synchronizeCheck, fullWindowRadio, proportionsCheck, defaultSizeRadio}) {
            EXPECT_TRUE(dialog.isChecked(id)) << id;
        }
        for (int id : {fullScreenRadio, customSizeRadio, centerRadio}) EXPECT_FALSE(dialog.isChecked(id)) << id;
        // A trackbar's position is 255 minus its colour value, so the white background with 255 in
        // each channel gives position 0.
        for (int id : {redTrackbar, greenTrackbar, blueTrackbar}) {
            EXPECT_EQ(dialog.item(id)->rangeMin, 0);
            EXPECT_EQ(dialog.item(id)->rangeMax, 255);
            EXPECT_EQ(dialog.trackbarPosition(id), 0);  // white: every trackbar at the top
        }
        EXPECT_EQ(dialog.item(redTrackbar)->lineSize, 100);
        EXPECT_EQ(dialog.item(greenTrackbar)->lineSize, 1);  // the control's default
        dialog.pressOk();
    });
    EXPECT_EQ(show().delayTicks(), 15);  // the box was not edited: the half second stays
    EXPECT_TRUE(show().keepProportions());
}

// The text in the box is coarser than the stored delay, so OK may write the delay back only after
// an edit. The case of 15 ticks with "1 " typed shows the difference: the text still reads as 1,
// yet it was edited, and the delay becomes 10. Text without a number keeps the old delay even
// though the box was edited.
TEST_F(SettingsDialogTest, ASubSecondDelayChangesOnlyWhenTheBoxIsEdited) {
    struct Case {
        int delayTicks;
        std::optional<std::string> typed;  // none: the box is left as it opened
        int after;
    };
    const std::vector<Case> cases{{5, std::nullopt, 5},  {15, std::nullopt, 15}, {5, "2", 20},
                                  {15, "1 ", 10},        {5, "", 5},             {25, "x", 25}};
    startShow();
    // One show serves all the cases, so the delay is set anew before each dialog opens and no case
    // inherits the result of the one before.
    for (const Case& c : cases) {
        show().setDelayTicks(c.delayTicks);
        runDialog([&](fake::FakeDialog& dialog) {
            if (c.typed) dialog.type(delayEdit, *c.typed);
            dialog.pressOk();
        });
        EXPECT_EQ(show().delayTicks(), c.after) << c.delayTicks << " '" << c.typed.value_or("-") << "'";
    }
}

// Typed seconds are held between 1 and 200 and stored as tenths, so "0" and "-5" give 10 ticks and
// "250" gives 2000. Leading blanks are skipped and reading stops at the first character that is no
// digit: "12abc" is 12 s, or 120 ticks. The eleven-digit number must end at the upper limit and
// not wrap round to a small or negative delay.
TEST_F(SettingsDialogTest, OkTakesTheDelay) {
    struct Case {
        const char* text;
        int delayTicks;
    };
    const std::vector<Case> cases{{"0", 10},      {"-5", 10},  {"250", 2000}, {"200", 2000},
                                  {"abc", 30},    {"12abc", 120}, {"", 30},    {" 7", 70},
                                  {"99999999999", 2000}};
    startShow();
    for (const Case& c : cases) {
        // Thirty ticks is a value that no readable case produces, so finding it afterwards proves
        // that "abc" and "" left the delay alone.
        show().setDelayTicks(30);
        runDialog([&](fake::FakeDialog& dialog) {
            dialog.type(delayEdit, c.text);
            dialog.pressOk();
        });
        EXPECT_EQ(show().delayTicks(), c.delayTicks) << '"' << c.text << '"';
    }
}

// The first dialog changes size, placement, synchronisation and colour in one go, and the second
// opens on the stored result, which tests the way back from the show to the controls.
TEST_F(SettingsDialogTest, OkTakesSizePlacementAndColour) {
    startShow();
    runDialog([&](fake::FakeDialog& dialog) {
        dialog.click(customSizeRadio);
        dialog.type(customWidthEdit, "");
        dialog.type(customHeightEdit, "300");
        dialog.click(centerRadio);
        // The show starts synchronised, so this click clears the box.
        dialog.click(synchronizeCheck);
        // Position 55 stands for green 255 - 55 = 200, the value checked after OK.
        dialog.dragTrackbar(greenTrackbar, 55);
        dialog.pressOk();
    });
    EXPECT_EQ(show().windowSizeMode(), WindowSizeMode::custom);
    EXPECT_EQ(show().frameSize().width, 160);  // an empty box gives the smallest custom width
    EXPECT_EQ(show().frameSize().height, 300);
    EXPECT_EQ(show().placementMode(), PlacementMode::center);
    EXPECT_FALSE(show().stretchToWindow());
    EXPECT_FALSE(show().synchronize());
    EXPECT_EQ(show().displaySettings().green, 200);
    // The window is 6 wider than its slide area: 160 + 6 = 166. The same 6 separates the
    // full-screen window of 1024 from the 1018 shown in the dialog.
    EXPECT_EQ(platform.windowWidth, 166);

    runDialog([&](fake::FakeDialog& dialog) {
        EXPECT_TRUE(dialog.isChecked(customSizeRadio));
        EXPECT_TRUE(dialog.isChecked(centerRadio));
        EXPECT_EQ(dialog.trackbarPosition(greenTrackbar), 55);
        // Leaving the custom size must also resize the window at once, not just store the new
        // mode.
        dialog.click(fullScreenRadio);
        dialog.pressOk();
    });
    EXPECT_EQ(show().windowSizeMode(), WindowSizeMode::fullScreen);
    EXPECT_EQ(platform.windowWidth, 1024);
}

// Delay, sound, size and colour are all changed before Cancel, so a control that writes to the
// show as soon as it is touched would be caught here. The red trackbar at 255 would mean red 0,
// while the show must keep 255.
TEST_F(SettingsDialogTest, CancelTakesNothing) {
    startShow();
    runDialog([&](fake::FakeDialog& dialog) {
        dialog.type(delayEdit, "100");
        dialog.click(soundCheck);
        dialog.click(fullScreenRadio);
        dialog.dragTrackbar(redTrackbar, 255);
        dialog.pressCancel();
    });
    EXPECT_EQ(show().delayTicks(), 10);
    EXPECT_TRUE(show().soundEnabled());
    EXPECT_EQ(show().windowSizeMode(), WindowSizeMode::packageDefault);
    EXPECT_EQ(show().displaySettings().red, 255);
    EXPECT_FALSE(platform.background);
    EXPECT_TRUE(show().player().clipPlaying());
}

// OK must restart or stop sound only when the sound box itself changed. The first two dialogs
// therefore expect the running clip to go on without a new open, the third expects silence, and
// the fourth a fresh start.
TEST_F(SettingsDialogTest, SoundSwitchSilencesAndRestarts) {
    startShow();
    // Half a second of a one-second delay passes, so the clip is under way and slide 0 is still
    // the current one in all the dialogs that follow.
    ticks(5);
    const int opensBefore = static_cast<int>(openedClips.size());
    runDialog([](fake::FakeDialog& dialog) { dialog.pressOk(); });  // unchanged: clip goes on
    EXPECT_TRUE(show().player().clipPlaying());
    runDialog([](fake::FakeDialog& dialog) {
        dialog.click(synchronizeCheck);
        dialog.pressOk();
    });
    EXPECT_TRUE(show().player().clipPlaying());  // synchronisation alone interrupts nothing
    EXPECT_EQ(static_cast<int>(openedClips.size()), opensBefore);

    runDialog([](fake::FakeDialog& dialog) {
        dialog.click(soundCheck);
        dialog.pressOk();
    });
    EXPECT_FALSE(show().soundEnabled());
    EXPECT_FALSE(show().player().clipPlaying());
    EXPECT_EQ(platform.device, nullptr);  // silent at once

    runDialog([](fake::FakeDialog& dialog) {
        dialog.click(soundCheck);
        dialog.pressOk();
    });
    EXPECT_TRUE(show().soundEnabled());
    EXPECT_EQ(openedClips, (std::vector<int>{0, 0}));  // the current clip from its start
    // Ten seconds of 44100 Hz sound at 4 bytes a frame are 1764000 bytes. Six buffers of 65536 are
    // taken from it at the start, which leaves 1370784. A clip resumed from the middle would have
    // less left.
    EXPECT_EQ(show().player().remainingBytes(), 441000 * 4 - 6 * 65536);
}

// The show is free (third argument 0), so the end of one clip starts the next whatever slide is on
// screen. The ticks run inside the dialog script, because the player has to go on while the dialog
// is open.
TEST_F(SettingsDialogTest, SoundGoesOnWhileTheDialogIsOpen) {
    PackageContents contents = contentsOf(2, 10, 0);
    contents.slides[0].sound = secondsClip(0, 0.5);
    contents.slides[1].sound = secondsClip(1, 0.5);
    ASSERT_EQ(start(contents), 1);
    runDialog([&](fake::FakeDialog& dialog) {
        // Every returned buffer gives the focus back to the main window, which is disabled
        // while the dialog is open: the countdown stays where it was.
        ticks(30);
        EXPECT_EQ(show().countdown(), 10);
        EXPECT_EQ(show().currentIndex(), 0);
        dialog.pressCancel();
    });
    EXPECT_EQ(show().currentIndex(), 0);
    // Three seconds hold six clips of half a second, and the two clips take turns: 0, 1, 0 and so
    // on.
    EXPECT_GE(openedClips.size(), 6u);
    EXPECT_EQ(std::vector<int>(openedClips.begin(), openedClips.begin() + 3),
              (std::vector<int>{0, 1, 0}));
}

TEST_F(SettingsDialogTest, SwatchFollowsTheTrackbarsAtTheSizeOfBitmap126) {
    startShow();
    runDialog([&](fake::FakeDialog& dialog) {
        const fake::FakeImage* first = swatch(dialog);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->resourceId, 0);  // painted over bitmap 126 at opening
        EXPECT_EQ(first->width(), 60);
        EXPECT_EQ(first->height(), 20);
        // Dragging red to 0 and the other two to 255 gives pure red, since the positions run
        // against the colour values.
        dialog.dragTrackbar(redTrackbar, 0);
        dialog.dragTrackbar(greenTrackbar, 255);
        dialog.dragTrackbar(blueTrackbar, 255);
        // The image is asked for again and not read through the first pointer, because a repaint
        // creates a new bitmap.
        const fake::FakeImage* red = swatch(dialog);
        ASSERT_NE(red, nullptr);
        EXPECT_EQ(red->width(), 60);
        EXPECT_EQ(red->height(), 20);
        EXPECT_EQ(red->header.biBitCount, 8);
        // One palette entry is enough for a single colour: the pixels hold index 0, and entry 0
        // holds the red.
        EXPECT_EQ(red->header.biClrUsed, 1u);
        ASSERT_EQ(red->colorTable.size(), 1u);
        EXPECT_EQ(red->colorTable[0].red, 255);
        EXPECT_EQ(red->colorTable[0].green, 0);
        EXPECT_EQ(red->colorTable[0].blue, 0);
        EXPECT_EQ(red->firstPixel[0], 0);
        // A notice from another control, or another notice, repaints nothing.
        const int made = platform.bitmapsCreated;
        // This sends a trackbar's notice under the id of an edit box, and the event built below
        // sends another notice under a trackbar's id. Together they show that both the id and the
        // kind of notice must fit before the swatch is repainted.
        dialog.dragTrackbar(delayEdit, 3);
        DialogEvent other;
        other.message = DialogMessage::Notify;
        other.controlId = redTrackbar;
        other.notification = DialogNotification::Other;
        dialog.procedure.dialogProc(dialog, other);
        EXPECT_EQ(platform.bitmapsCreated, made);
        dialog.pressCancel();
    });
    // The swatch showed red, but the colours were tried out in the dialog alone, and after Cancel
    // the show still has its white.
    EXPECT_EQ(show().displaySettings().red, 255);
    EXPECT_EQ(show().displaySettings().green, 255);
    EXPECT_FALSE(platform.background);
}

// Controls are looked up by their place in the list, since that place is the tab order and labels
// share the id -1. Texts must match to the character, trailing blanks included.
TEST(DialogTemplate, HoldsTheFiftyControlsInTabOrder) {
    const DialogTemplate& dialog = settingsDialogTemplate();
    EXPECT_EQ(dialog.resourceId, 112);
    EXPECT_EQ(dialog.caption, "SlideShow Control");
    EXPECT_EQ(dialog.width, 229);
    EXPECT_EQ(dialog.height, 214);
    EXPECT_EQ(dialog.fontName, "MS Sans Serif");
    EXPECT_EQ(dialog.fontPoints, 8);
    ASSERT_EQ(dialog.controls.size(), 50u);

    struct Row {
        std::size_t index;
        int id;
        std::string_view text;
        int x, y, width, height;
    };
    const std::vector<Row> rows{
        {0, 1, "OK", 169, 198, 51, 14},           {2, -1, "Stop ", 53, 32, 17, 8},
        {8, -1, "Previous ", 129, 32, 27, 9},     {13, 1007, "Proptions", 56, 182, 45, 10},
        {27, 1025, "custom", 5, 136, 38, 10},     {42, 1028, "", 172, 67, 40, 12},
        {47, 1033, "Slider1", 203, 80, 15, 101},  {49, 1032, "Synchronize", 82, 65, 55, 10},
    };
    for (const Row& row : rows) {
        const ControlDescription& description = dialog.controls[row.index];
        EXPECT_EQ(description.id, row.id) << "row " << row.index;
        EXPECT_EQ(description.text, row.text) << "row " << row.index;
        EXPECT_EQ(description.x, row.x) << "row " << row.index;
        EXPECT_EQ(description.y, row.y) << "row " << row.index;
        EXPECT_EQ(description.width, row.width) << "row " << row.index;
        EXPECT_EQ(description.height, row.height) << "row " << row.index;
    }
    EXPECT_EQ(dialog.controls[1].imageId, 108);
    EXPECT_EQ(dialog.controls[42].imageId, 126);
    EXPECT_TRUE(dialog.controls[30].style & ControlStyle::Disabled);
    EXPECT_FALSE(dialog.controls[12].style & ControlStyle::Disabled);
    EXPECT_TRUE(dialog.controls[0].style & ControlStyle::DefaultButton);
    EXPECT_EQ(dialog.controls[46].className, "msctls_trackbar32");
    // The radio buttons carry no group style: the labels before them start their groups.
    for (const ControlDescription& description : dialog.controls) {
        if (description.kind == ControlKind::RadioButton) {
            // Both flags are tested in one expression, so either of them on a radio button fails
            // the check. A group flag on one button would split its set.
            EXPECT_FALSE(description.style & (ControlStyle::Group | ControlStyle::TabStop)) << description.id;
        }
    }
}

// A value needs at least one digit after optional blanks and a sign; otherwise there is none,
// which callers can tell apart from a real 0. Numbers beyond the range of int stop at its limits.
// The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int literal.
TEST(ScanInteger, ReadsLikeDecimalInput) {
    struct Case {
        std::string_view text;
        std::optional<int> value;
    };
    const std::vector<Case> cases{
        {"12", 12},         {"12abc", 12},      {"  -5", -5},          {"+7", 7},
        {"", std::nullopt}, {"abc", std::nullopt}, {"-", std::nullopt}, {" x1", std::nullopt},
        {"2147483647", 2147483647}, {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1},
    };
    for (const Case& c : cases) EXPECT_EQ(scanInteger(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace slideshow::testing
