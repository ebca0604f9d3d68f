/*
 * Keeps separate listener lists for view and projection matrices, and hands each broadcast matrix
 * through callEach to the listeners registered for its kind.
 */
#include "app/ViewBroadcaster.h"

#include <utility>

#include "app/ListenerCalls.h"

ViewBroadcaster* VIEW_BROADCASTER = nullptr;

void ViewBroadcaster::addViewListener(Listener listener) { viewListeners_.push_back(std::move(listener)); }
void ViewBroadcaster::addProjectionListener(Listener listener) { projectionListeners_.push_back(std::move(listener)); }
void ViewBroadcaster::broadcastView(const Matrix& view) { callEach(viewListeners_, view); }
void ViewBroadcaster::broadcastProjection(const Matrix& projection) { callEach(projectionListeners_, projection); }
