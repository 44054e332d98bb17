/*
 * Moves picture jobs from queued to running to finished, while the list of wanted jobs decides
 * which results are kept. A caller replaces that list with want, runs what next hands over,
 * reports it to finish and collects it with takeResult. The idle worker runs and reports a job
 * within one call, so none is left running between its calls.
 */
#include "picture/picture_worker.h"

#include <algorithm>

namespace slideshow {

namespace {

// The request is compared whole: the data by address, not by content, and the known picture size
// too. A job made before that size was learnt does not match a request made after it.
bool sameJob(const PictureJob& job, int slide, const FitRequest& request) {
    return job.slide == slide && job.request == request;
}

}  // namespace

// With A running and B queued, wanting C, B, A leaves C, B in the queue, in the new order; A
// delivers through finish. The wanted list is replaced first because isWanted reads it when old
// results are dropped.
void PictureJobQueue::want(std::vector<PictureJob> jobs) {
    wanted = std::move(jobs);
    std::vector<PictureJob> stillQueued;
    for (const PictureJob& job : wanted) {
        const bool queuedBefore = std::any_of(queued.begin(), queued.end(), [&](const auto& q) {
            return sameJob(q, job.slide, job.request);
        });
        const bool done = std::any_of(finished.begin(), finished.end(), [&](const auto& f) {
            return sameJob(f.job, job.slide, job.request);
        });
        // A job neither queued nor finished is new, or runs now: only new ones are queued.
        if (queuedBefore || (!done && !running(job))) stillQueued.push_back(job);
    }
    queued = std::move(stillQueued);
    std::erase_if(finished, [&](const Finished& f) { return !isWanted(f.job); });
}

std::optional<PictureJob> PictureJobQueue::next() {
    if (queued.empty()) return std::nullopt;
    PictureJob job = queued.front();
    queued.erase(queued.begin());
    // There is a single running slot, so a job must reach finish before next is called again.
    runningJob = job;
    return job;
}

void PictureJobQueue::finish(const PictureJob& job, FittedPicture result) {
    // A job from takeQueued never entered the running slot, so finishing it leaves the mark of
    // another job in place.
    if (running(job)) runningJob.reset();
    if (isWanted(job)) finished.push_back({job, std::move(result)});
}

bool PictureJobQueue::takeQueued(int slide, const FitRequest& request, PictureJob& job) {
    const auto it = std::find_if(queued.begin(), queued.end(),
                                 [&](const PictureJob& q) { return sameJob(q, slide, request); });
    if (it == queued.end()) return false;
    job = *it;
    queued.erase(it);
    return true;
}

// Once its result is handed out, a job named in want again counts as new and is queued again.
std::optional<FittedPicture> PictureJobQueue::takeResult(int slide, const FitRequest& request) {
    const auto it = std::find_if(finished.begin(), finished.end(), [&](const Finished& f) {
        return sameJob(f.job, slide, request);
    });
    if (it == finished.end()) return std::nullopt;
    FittedPicture result = std::move(it->result);
    finished.erase(it);
    // Handed out once: the job is no longer wanted.
    std::erase_if(wanted, [&](const PictureJob& w) { return sameJob(w, slide, request); });
    return result;
}

bool PictureJobQueue::running(const PictureJob& job) const {
    return runningJob && sameJob(*runningJob, job.slide, job.request);
}

bool PictureJobQueue::runs(int slide, const FitRequest& request) const {
    // A running job that is no longer wanted does not count: finish will drop its result, so there
    // is nothing to wait for.
    return runningJob && sameJob(*runningJob, slide, request) && isWanted(*runningJob);
}

bool PictureJobQueue::isWanted(const PictureJob& job) const {
    return std::any_of(wanted.begin(), wanted.end(),
                       [&](const PictureJob& w) { return sameJob(w, job.slide, job.request); });
}

std::optional<FittedPicture> IdlePictureWorker::take(int slide, const FitRequest& request) {
    PictureJob job;
    // Jobs in the queue come from the wanted list, so finish keeps this result and takeResult
    // finds it below. A failed fit is a result too.
    if (queue.takeQueued(slide, request, job)) {
        // Not run yet: the show needs it now.
        queue.finish(job, fitPicture(job.request));
    }
    return queue.takeResult(slide, request);
}

bool IdlePictureWorker::runIdleStep() {
    const std::optional<PictureJob> job = queue.next();
    if (!job) return false;
    queue.finish(*job, fitPicture(job->request));
    return queue.hasQueued();
}

}  // namespace slideshow
