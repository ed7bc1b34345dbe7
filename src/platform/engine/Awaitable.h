#pragma once

// Anything a sequence can wait on that finishes on its own time (a web request, a download, a
// fade): the scheduler polls IsDone once a frame, after Update, and resumes the waiting sequence
// when it answers true. The waited object must outlive the wait (keep it in the sequence's locals).
class Awaitable {
public:
    virtual ~Awaitable() = default;
    virtual bool IsDone() const = 0;
};
