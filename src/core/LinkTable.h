#pragma once
#include <utility>

// How a room calls through a table of links into a room above it (DataLinks, WindowLinks): an
// entry that the room above left empty is a skipped call or a given answer, never a crash.
class LinkTable {
public:
    LinkTable() = delete;

    // Calls the entry when it is set.
    template <class F, class... Args>
    static void Call(const F& link, Args&&... args) {
        if (link) link(std::forward<Args>(args)...);
    }
    // The entry's answer, or the given one when it is empty.
    template <class R, class F, class... Args>
    static R Ask(const F& link, R otherwise, Args&&... args) {
        return link ? link(std::forward<Args>(args)...) : otherwise;
    }
};
