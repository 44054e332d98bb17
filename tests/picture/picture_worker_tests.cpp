// The picture workers: a job's result is handed to the slide it was asked for, with the
// request it was asked with, once; jobs no longer wanted are dropped.
#include "picture/picture_worker.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "picture/jpeg_encoder.h"
#include "picture/thread_picture_worker.h"

namespace slideshow {
namespace {

// Grey pictures of one level each, so that a result tells which picture it came from.
struct Pictures {
    explicit Pictures(int count) {
        for (int i = 0; i < count; ++i) {
            const auto grey = static_cast<std::uint8_t>(20 + 20 * i);
            jpegs.push_back(encodeJpeg({.width = 64 + i, .height = 48, .kind = JpegKind::Grey},
                                       [grey](int, int, std::uint8_t* s) { s[0] = grey; }));
        }
    }
    FitRequest request(int i, int frameWidth = 32, int frameHeight = 24) const {
        const auto& jpeg = jpegs[std::size_t(i)];
        return {.data = jpeg.data(),
                .size = static_cast<std::int32_t>(jpeg.size()),
                .frameWidth = frameWidth,
                .frameHeight = frameHeight,
                .stretch = true};
    }
    PictureJob job(int i, int frameWidth = 32, int frameHeight = 24) const {
        return {i, request(i, frameWidth, frameHeight)};
    }
    // The grey level a result of picture i shows.
    static int greyOf(const FittedPicture& fitted) { return fitted.pixels ? fitted.pixels[0] : -1; }
    static int expectedGrey(int i) { return 20 + 20 * i; }

    std::vector<std::vector<std::uint8_t>> jpegs;
};

void expectPictureOf(const std::optional<FittedPicture>& fitted, int i, int width, int height) {
    ASSERT_TRUE(fitted.has_value()) << "picture " << i;
    EXPECT_EQ(fitted->failure, JpegFailure::none);
    EXPECT_NEAR(Pictures::greyOf(*fitted), Pictures::expectedGrey(i), 2) << "picture " << i;
    EXPECT_EQ(fitted->width, width);
    EXPECT_EQ(fitted->height, height);
    EXPECT_EQ(fitted->pictureWidth, 64 + i);
}

TEST(IdlePictureWorker, RunsTheWantedJobsInOrderAndHandsEachResultOutOnce) {
    const Pictures pictures(3);
    IdlePictureWorker worker;
    worker.want({pictures.job(1), pictures.job(2)});
    EXPECT_TRUE(worker.runIdleStep());   // picture 1; picture 2 still waits
    EXPECT_FALSE(worker.runIdleStep());  // picture 2; nothing waits
    EXPECT_FALSE(worker.runIdleStep());

    expectPictureOf(worker.take(2, pictures.request(2)), 2, 32, 24);
    EXPECT_FALSE(worker.take(2, pictures.request(2)).has_value()) << "handed out twice";
    // Another slide, or the same one for another layout, is not what was fitted.
    EXPECT_FALSE(worker.take(0, pictures.request(1)).has_value());
    EXPECT_FALSE(worker.take(1, pictures.request(1, 40, 30)).has_value());
    expectPictureOf(worker.take(1, pictures.request(1)), 1, 32, 24);
}

TEST(IdlePictureWorker, AJobNotRunYetRunsWhenTakenAndOneNoLongerWantedIsDropped) {
    const Pictures pictures(3);
    IdlePictureWorker worker;
    worker.want({pictures.job(0), pictures.job(1)});
    expectPictureOf(worker.take(1, pictures.request(1)), 1, 32, 24);
    EXPECT_FALSE(worker.runIdleStep());  // picture 0 ran; picture 1 was taken
    // Slide 0 is no longer wanted: its finished result goes, and slide 2's job is queued.
    worker.want({pictures.job(2)});
    EXPECT_FALSE(worker.take(0, pictures.request(0)).has_value());
    worker.want({});
    EXPECT_FALSE(worker.runIdleStep());
    EXPECT_FALSE(worker.take(2, pictures.request(2)).has_value());
}

TEST(IdlePictureWorker, AResultStillWantedSurvivesANewList) {
    const Pictures pictures(2);
    IdlePictureWorker worker;
    worker.want({pictures.job(0)});
    worker.runIdleStep();
    worker.want({pictures.job(1), pictures.job(0)});
    EXPECT_FALSE(worker.runIdleStep()) << "only picture 1 is left to fit";
    expectPictureOf(worker.take(0, pictures.request(0)), 0, 32, 24);
    expectPictureOf(worker.take(1, pictures.request(1)), 1, 32, 24);
}

TEST(IdlePictureWorker, AFailedPictureIsAResultToo) {
    const std::vector<std::uint8_t> letters{'a', 'b', 'c'};
    const FitRequest request{.data = letters.data(), .size = 3, .frameWidth = 32,
                             .frameHeight = 24, .stretch = true};
    IdlePictureWorker worker;
    worker.want({{4, request}});
    worker.runIdleStep();
    const auto fitted = worker.take(4, request);
    ASSERT_TRUE(fitted.has_value());
    EXPECT_FALSE(fitted->pixels);
    EXPECT_EQ(fitted->failure, JpegFailure::notJpeg);
}

TEST(ThreadPictureWorker, EveryTakeGetsItsOwnSlidesPictureWhateverTheWorkerIsDoing) {
    // Random lists and takes while the thread fits: a take gets the picture of the slide and
    // layout it names, or nothing when that job was not wanted.
    const Pictures pictures(6);
    const auto worker = makeThreadPictureWorker();
    ASSERT_TRUE(worker);
    std::mt19937 random(26);
    int taken = 0;
    for (int round = 0; round < 300; ++round) {
        const int current = int(random() % 6);
        const int size = random() % 2 ? 32 : 16;
        std::vector<PictureJob> jobs{pictures.job((current + 1) % 6, size, size * 3 / 4),
                                     pictures.job((current + 5) % 6, size, size * 3 / 4)};
        worker->want(jobs);
        const PictureJob& asked = jobs[random() % 2];
        const bool sameLayout = random() % 4 != 0;
        const FitRequest request =
            sameLayout ? asked.request : pictures.request(asked.slide, 24, 18);
        const auto fitted = worker->take(asked.slide, request);
        if (!sameLayout) {
            EXPECT_FALSE(fitted.has_value()) << "round " << round;
            continue;
        }
        expectPictureOf(fitted, asked.slide, size, size * 3 / 4);
        ++taken;
    }
    EXPECT_GT(taken, 0);
    worker->want({pictures.job(0)});  // still running when the worker ends: it waits for it
}

}  // namespace
}  // namespace slideshow
