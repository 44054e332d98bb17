#include "picture/thread_picture_worker.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace slideshow {

namespace {

// One thread fits the wanted pictures in turn; the show's thread only names jobs and takes
// results, under the one lock. The thread ends with the worker, after the job it runs.
class ThreadPictureWorker final : public PictureWorker {
public:
    ThreadPictureWorker() : thread([this] { run(); }) {}
    ~ThreadPictureWorker() override {
        {
            const std::lock_guard lock(mutex);
            stopping = true;
        }
        changed.notify_all();
        thread.join();
    }
    ThreadPictureWorker(const ThreadPictureWorker&) = delete;
    ThreadPictureWorker& operator=(const ThreadPictureWorker&) = delete;

    void want(std::vector<PictureJob> jobs) override {
        {
            const std::lock_guard lock(mutex);
            queue.want(std::move(jobs));
        }
        changed.notify_all();
    }

    std::optional<FittedPicture> take(int slide, const FitRequest& request) override {
        std::unique_lock lock(mutex);
        for (;;) {
            if (auto result = queue.takeResult(slide, request)) return result;
            PictureJob job;
            if (queue.takeQueued(slide, request, job)) {
                // Not started: fitted here at once rather than behind the job that runs.
                lock.unlock();
                FittedPicture fitted = fitPicture(job.request);
                lock.lock();
                queue.finish(job, std::move(fitted));
                continue;
            }
            if (!queue.runs(slide, request)) return std::nullopt;
            changed.wait(lock);
        }
    }

private:
    void run() {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return stopping || queue.hasQueued(); });
            if (stopping) return;
            const std::optional<PictureJob> job = queue.next();
            if (!job) continue;
            lock.unlock();
            FittedPicture fitted = fitPicture(job->request);
            lock.lock();
            queue.finish(*job, std::move(fitted));
            changed.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable changed;  // jobs wanted, a job finished, or the worker ends
    PictureJobQueue queue;
    bool stopping = false;
    std::thread thread;  // last: starts once the rest is made
};

}  // namespace

std::unique_ptr<PictureWorker> makeThreadPictureWorker() {
    return std::make_unique<ThreadPictureWorker>();
}

}  // namespace slideshow
