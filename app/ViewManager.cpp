/*
 * Drives the camera. The constructor opens the window and hooks tick to the master clock. After
 * that, each input handler edits the shared rotation, cached inverse, translation and view
 * matrices, then broadcasts the view. Free mode moves cameraState_ through one MovementThread per
 * held key, while follow mode, reached with Q after setTargets, rebuilds the view from the chosen
 * model behind followOffset_.
 */
#include "app/ViewManager.h"

#include <utility>

#include "platform/gl/GlLoader.h"
#include <GLFW/glfw3.h>

#include "app/MasterClock.h"
#include "renderer/drawables/Model.h"

namespace {

// This is the duration given to each movement thread. It is the largest int, so the press sets no
// time bound and the thread lasts until keyReleased or a repeated press erases it.
constexpr int NO_DURATION_LIMIT_MS = 2147483647;

// W, S, A, D and E give a force of MOVEMENT_FORCE along -z, +z, -x, +x and +y, with w = 1. Any
// other key returns false and leaves direction untouched.
bool movementDirection(int key, Vector4& direction)
{
    switch (key) {
    case GLFW_KEY_W: direction = Vector4(0, 0, -MOVEMENT_FORCE, 1); return true;
    case GLFW_KEY_S: direction = Vector4(0, 0, MOVEMENT_FORCE, 1); return true;
    case GLFW_KEY_A: direction = Vector4(-MOVEMENT_FORCE, 0, 0, 1); return true;
    case GLFW_KEY_D: direction = Vector4(MOVEMENT_FORCE, 0, 0, 1); return true;
    case GLFW_KEY_E: direction = Vector4(0, MOVEMENT_FORCE, 0, 1); return true;
    default: return false;
    }
}

Matrix inverseTranslationTo(const Vector4& p)
{
    return Matrix::inverseTranslation(p.x(), p.y(), p.z());
}

} // namespace

ViewManager::ViewManager(int* argc, char** argv, int width, int height)
{
    window_ = std::make_unique<Window>(argc, argv, width, height);
    broadcaster_ = std::make_unique<ViewBroadcaster>();
    followOffset_ = Matrix::inverseTranslation(0, 5, 10);
    cameraState_.setGravity(false);
    // The clock keeps a lambda holding this, and nothing here removes it.
    MasterClock::instance()->addTickListener([this](int ms) { tick(ms); });
}

ViewManager::~ViewManager()
{
    // Runs before any member is destroyed. The threads' lambda writes cameraState_, which is
    // declared last and so would otherwise be destroyed before the threads.
    movementThreads_.clear();
}

void ViewManager::setProjection(unsigned width, unsigned height, float near, float far)
{
    // A size without an aspect ratio leaves the projection as it was.
    if (width == 0 || height == 0) {
        return;
    }
    projectionMatrix_ = Matrix::perspective(CAMERA_FOV_DEG, static_cast<float>(width) / static_cast<float>(height), near, far);
    broadcaster_->broadcastProjection(projectionMatrix_);
}

void ViewManager::setCamera(Matrix translation, Matrix rotation, Matrix initial)
{
    initialTransform_ = initial;
    cameraRotation_ = rotation;
    // Cached so that pushCamera can turn camera-frame directions into world directions.
    inverseCameraRotation_ = rotation.inverse();
    cameraTranslation_ = translation;
    cameraState_.setPosition(translation.transform(Vector4(0, 0, 0, 1)));
    cameraState_.setRotation(rotation.transform(Vector4(0, 0, 0, 1)));
    viewMatrix_ = viewMatrix_.multiply(initial).multiply(rotation).multiply(translation);
    broadcaster_->broadcastView(viewMatrix_);
}

void ViewManager::setTargets(std::vector<Model*> targets)
{
    targets_ = std::move(targets);
}

void ViewManager::run()
{
    window_->run();
}

bool ViewManager::hasTarget() const
{
    // targetIndex_ starts at 0, so the first model counts as a target once setTargets gives any;
    // an empty list gives false.
    return targetIndex_ >= 0 && static_cast<std::size_t>(targetIndex_) < targets_.size();
}

void ViewManager::refreshView()
{
    if (freeCamera_) {
        cameraTranslation_ = inverseTranslationTo(cameraState_.position());
        viewMatrix_ = cameraRotation_.multiply(cameraTranslation_);
    } else if (hasTarget()) {
        cameraTranslation_ = inverseTranslationTo(targets_[targetIndex_]->stateVector().position());
        viewMatrix_ = followOffset_.multiply(cameraRotation_).multiply(cameraTranslation_);
    }
}

void ViewManager::perFrame()
{
    // Following with no valid target leaves the view as it was and sends nothing.
    if (!freeCamera_ && !hasTarget()) {
        return;
    }
    refreshView();
    broadcaster_->broadcastView(viewMatrix_);
}

void ViewManager::keyPressed(int key, int, int)
{
    Vector4 direction;
    if (key >= GLFW_KEY_1 && key <= GLFW_KEY_8) {
        // Digit keys have consecutive GLFW codes, so keys 1 to 8 give debug views 0 to 7; for
        // example, key 3 gives 2.
        debugView_ = key - GLFW_KEY_1;
    } else if (movementDirection(key, direction)) {
        pushCamera(direction, key);
    } else if (key == GLFW_KEY_G) {
        returnToFreeCamera();
    } else if (key == GLFW_KEY_Q) {
        followNextTarget();
    }
}

void ViewManager::pushCamera(const Vector4& direction, int key)
{
    // In follow mode no thread starts, so a movement key only rebroadcasts the rebuilt view.
    const Vector4 worldDirection = inverseCameraRotation_.transform(direction);
    refreshView();
    if (freeCamera_) {
        cameraState_.setEnabled(true);
        // A press whose release never arrived: the earlier thread is stopped and replaced.
        movementThreads_.erase(key);
        // The thread sets cameraState_'s force from rampPath of the world direction every
        // MOVEMENT_STEP_MS (5 ms).
        movementThreads_[key] = std::make_unique<MovementThread>(
            [this](Vector4 force) { cameraState_.setForce(force); }, rampPath(worldDirection), MOVEMENT_STEP_MS,
            NO_DURATION_LIMIT_MS);
    }
    broadcaster_->broadcastView(viewMatrix_);
}

void ViewManager::returnToFreeCamera()
{
    freeCamera_ = true;
    // cameraState_'s position is not reset, so the next refreshView rebuilds the translation from
    // it.
    cameraTranslation_ = Matrix::inverseTranslation(0, 5, 0);
    cameraRotation_ = Matrix();
    inverseCameraRotation_ = Matrix();
    viewMatrix_ = cameraRotation_.multiply(cameraTranslation_);
    broadcaster_->broadcastView(viewMatrix_);
}

void ViewManager::followNextTarget()
{
    if (targets_.empty()) {
        return;
    }
    // The first press moves from index 0 to 1; with three models, later presses run 2, 0, 1.
    targetIndex_ += 1;
    if (static_cast<std::size_t>(targetIndex_) >= targets_.size()) {
        targetIndex_ = 0;
    }
    freeCamera_ = false;
    StateVector& target = targets_[targetIndex_]->stateVector();
    const Vector4 t = target.position();
    const Vector4 r = target.rotation();
    cameraTranslation_ = inverseTranslationTo(t);
    // Built from the model's rotation vector in Z, X, Y order; the cached inverse is reset to
    // identity.
    cameraRotation_ = Matrix::inverseRotationZ(r.z()).multiply(Matrix::inverseRotationX(r.x())).multiply(Matrix::inverseRotationY(r.y()));
    inverseCameraRotation_ = Matrix();
    viewMatrix_ = followOffset_.multiply(cameraRotation_).multiply(cameraTranslation_);
    broadcaster_->broadcastView(viewMatrix_);
}

void ViewManager::keyReleased(int key, int, int)
{
    movementThreads_.erase(key);
}

void ViewManager::mouseMoved(double x, double)
{
    float yaw;
    // onCursorPos recentres the cursor after each move, so only the side of the centre matters.
    // Any leftward move turns by one fixed step whatever its distance, and y is ignored.
    if (x < CURSOR_CENTRE_X) {
        yaw = MOUSE_YAW_STEP_DEG;
    } else if (x > CURSOR_CENTRE_X) {
        yaw = -MOUSE_YAW_STEP_DEG;
    } else {
        return;
    }
    cameraRotation_ = cameraRotation_.multiply(Matrix::inverseRotationY(yaw));
    // The cached inverse takes the opposite step, so pushCamera's directions turn with the view.
    inverseCameraRotation_ = inverseCameraRotation_.multiply(Matrix::inverseRotationY(-yaw));
    viewMatrix_ = cameraRotation_.multiply(cameraTranslation_);
    if (!freeCamera_) {
        viewMatrix_ = followOffset_.multiply(viewMatrix_);
    }
    broadcaster_->broadcastView(viewMatrix_);
}

void ViewManager::tick(int ms)
{
    // Called by the master clock; this is what moves the free camera between frames.
    cameraState_.update(ms);
}
