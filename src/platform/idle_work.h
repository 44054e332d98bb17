#pragma once
// Work that a platform without worker threads runs on the GUI thread between events.

namespace slideshow {

class IdleWork {
public:
    virtual ~IdleWork() = default;
    // Does one bounded piece of the work (one picture, say); returns true while more is
    // waiting. Called on the GUI thread only when no event is waiting.
    virtual bool runIdleStep() = 0;
};

}  // namespace slideshow
