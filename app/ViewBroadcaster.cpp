#include "app/ViewBroadcaster.h"

#include <utility>

ViewBroadcaster* VIEW_BROADCASTER = nullptr;

namespace {

// Every listener receives a copy of its own.
void broadcast(const std::vector<ViewBroadcaster::Listener>& listeners, const Matrix& matrix)
{
    const std::size_t end = listeners.size();
    for (std::size_t i = 0; i < end; ++i) {
        ViewBroadcaster::Listener listener = listeners[i];
        listener(matrix);
    }
}

} // namespace

void ViewBroadcaster::addViewListener(Listener listener) { viewListeners_.push_back(std::move(listener)); }
void ViewBroadcaster::addProjectionListener(Listener listener) { projectionListeners_.push_back(std::move(listener)); }
void ViewBroadcaster::broadcastView(const Matrix& view) { broadcast(viewListeners_, view); }
void ViewBroadcaster::broadcastProjection(const Matrix& projection) { broadcast(projectionListeners_, projection); }
