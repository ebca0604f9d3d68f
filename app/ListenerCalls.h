// The one way an append-only list of callables is called: in list order, over the entries present
// when the call began, each entry through a copy of its own.
#pragma once

#include <cstddef>
#include <vector>

template <typename Listener, typename... Args>
void callEach(const std::vector<Listener>& listeners, const Args&... args)
{
    const std::size_t end = listeners.size();
    for (std::size_t i = 0; i < end; ++i) {
        Listener listener = listeners[i];
        listener(args...);
    }
}
