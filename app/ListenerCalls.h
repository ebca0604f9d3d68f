// The one way a list of callables is called: in list order, over the entries present when the
// call began, each entry through a copy of its own; and the one way its later entries go.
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

// Takes off the entries after the first length.
template <typename Listener>
void dropAfter(std::vector<Listener>& listeners, std::size_t length)
{
    if (listeners.size() > length) {
        listeners.erase(listeners.begin() + static_cast<std::ptrdiff_t>(length), listeners.end());
    }
}
