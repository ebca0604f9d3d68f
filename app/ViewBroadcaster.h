// The camera's fan-out of projection and view matrices to every live object.
#pragma once

#include <functional>
#include <vector>

#include "app/Matrix.h"

class ViewBroadcaster {
public:
    using Listener = std::function<void(Matrix)>;

    void addViewListener(Listener listener);
    void addProjectionListener(Listener listener);
    void broadcastView(const Matrix& view);
    void broadcastProjection(const Matrix& projection);

private:
    std::vector<Listener> projectionListeners_;
    std::vector<Listener> viewListeners_;
};

extern ViewBroadcaster* VIEW_BROADCASTER;
