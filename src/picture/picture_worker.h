#pragma once
// Fitting the pictures of the slides the show will need next, away from its events: on a
// thread of its own (ThreadPictureWorker) or in the GUI thread's idle time
// (IdlePictureWorker). The show stays single-threaded: it names the jobs it wants and takes
// their results; only fitPicture runs elsewhere.

#include <optional>
#include <vector>

#include "picture/picture_fit.h"
#include "platform/idle_work.h"

namespace slideshow {

// A picture to fit for the slide at index slide.
struct PictureJob {
    int slide = -1;
    FitRequest request;
};

class PictureWorker {
public:
    virtual ~PictureWorker() = default;

    // The jobs wanted now, most wanted first, in place of those wanted before. Queued jobs
    // and finished results of jobs no longer wanted are dropped; one that runs finishes and
    // its result is dropped. Results still wanted are kept.
    virtual void want(std::vector<PictureJob> jobs) = 0;

    // The result of the wanted job for slide, if it was asked with an equal request; a job
    // still queued or running is finished first, so the caller never fits the same picture
    // twice. None when no such job was wanted: the caller fits the picture itself. A result
    // is handed out once.
    virtual std::optional<FittedPicture> take(int slide, const FitRequest& request) = 0;
};

// The bookkeeping both workers share, without locks: the wanted queue and the results.
class PictureJobQueue {
public:
    // As PictureWorker::want: a job that runs now is not queued again; its result is kept
    // when it comes only if the job is still wanted.
    void want(std::vector<PictureJob> jobs);
    // Takes the most wanted queued job, to run.
    std::optional<PictureJob> next();
    // The result of a job that ran; dropped when the job is no longer wanted.
    void finish(const PictureJob& job, FittedPicture result);
    // Whether the job for slide with request is queued (and removes it, to run at once)...
    bool takeQueued(int slide, const FitRequest& request, PictureJob& job);
    // ...or finished: its result, handed out once.
    std::optional<FittedPicture> takeResult(int slide, const FitRequest& request);
    // Whether any job is queued.
    bool hasQueued() const { return !queued.empty(); }
    // Whether the job for slide with request runs now and is still wanted (a take waits).
    bool runs(int slide, const FitRequest& request) const;

private:
    struct Finished {
        PictureJob job;
        FittedPicture result;
    };
    bool isWanted(const PictureJob& job) const;
    bool running(const PictureJob& job) const;

    std::vector<PictureJob> wanted;  // every wanted job, queued, running or finished
    std::vector<PictureJob> queued;  // most wanted first
    std::vector<Finished> finished;
    std::optional<PictureJob> runningJob;  // taken by next, not yet finished
};

// Runs the jobs one at a time in the GUI thread's idle time (runIdleStep), or at once when
// the show takes one that has not run yet.
class IdlePictureWorker final : public PictureWorker, public IdleWork {
public:
    void want(std::vector<PictureJob> jobs) override { queue.want(std::move(jobs)); }
    std::optional<FittedPicture> take(int slide, const FitRequest& request) override;
    bool runIdleStep() override;

private:
    PictureJobQueue queue;
};

}  // namespace slideshow
