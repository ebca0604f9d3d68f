/*
 * Registers each object's handlers as lambdas capturing this, which reach the virtual overrides
 * only at dispatch, after construction has finished. The lists keep the pointer until dropped, so
 * the object must outlive its entries.
 */
#include "app/UpdateInterface.h"

#include "app/Listeners.h"
#include "app/ViewBroadcaster.h"

UpdateInterface::UpdateInterface()
{
    addKeyPressListener([this](int key, int scancode, int mods) { keyPressed(key, scancode, mods); });
    addKeyReleaseListener([this](int key, int scancode, int mods) { keyReleased(key, scancode, mods); });
    addMouseMoveListener([this](double x, double y) { mouseMoved(x, y); });
    addPerFrameListener([this] { perFrame(); });
}

UpdateInterface::UpdateInterface(ViewBroadcaster* broadcaster) : UpdateInterface()
{
    broadcaster->addViewListener([this](Matrix view) { viewChanged(view); });
    broadcaster->addProjectionListener([this](Matrix projection) { projectionChanged(projection); });
}
