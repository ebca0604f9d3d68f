// The camera and owner of the window: a free camera pushed by movement keys and turned by the
// mouse, or a follow camera behind one of the scene's models; broadcasts its view every frame.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "app/Matrix.h"
#include "app/MovementThread.h"
#include "app/StateVector.h"
#include "app/UpdateInterface.h"
#include "app/ViewBroadcaster.h"
#include "app/Window.h"

class Model;

constexpr float CAMERA_FOV_DEG = 45.0f;
constexpr float MOUSE_YAW_STEP_DEG = 1.5f;
constexpr float MOVEMENT_FORCE = 500.0f;
constexpr int MOVEMENT_STEP_MS = 5;

class ViewManager : public UpdateInterface {
public:
    ViewManager(int* argc, char** argv, int width, int height);
    ~ViewManager() override;

    void setProjection(unsigned width, unsigned height, float near, float far);
    void setCamera(Matrix translation, Matrix rotation, Matrix initial);
    void setTargets(std::vector<Model*> targets);
    void run();

    const Matrix& view() const { return viewMatrix_; }
    const Matrix& projection() const { return projectionMatrix_; }
    int debugView() const { return debugView_; }
    ViewBroadcaster* broadcaster() const { return broadcaster_.get(); }
    bool isFreeCamera() const { return freeCamera_; }
    // The free camera's body, integrated by tick.
    StateVector& cameraState() { return cameraState_; }

    void keyPressed(int key, int scancode, int mods) override;
    void keyReleased(int key, int scancode, int mods) override;
    void mouseMoved(double x, double y) override;
    void perFrame() override;
    void tick(int ms);

private:
    bool hasTarget() const;
    // Rebuilds the view from the position of the camera or of the followed model.
    void refreshView();
    void pushCamera(const Vector4& direction, int key);
    void followNextTarget();
    void returnToFreeCamera();

    int debugView_ = 0;
    Matrix viewMatrix_;
    Matrix projectionMatrix_;
    Matrix cameraTranslation_;
    Matrix cameraRotation_;
    Matrix initialTransform_;
    Matrix followOffset_;
    Matrix inverseCameraRotation_;
    std::unique_ptr<ViewBroadcaster> broadcaster_;
    std::unique_ptr<Window> window_;
    std::vector<Model*> targets_;
    int targetIndex_ = 0;
    bool freeCamera_ = true;
    std::map<int, std::unique_ptr<MovementThread>> movementThreads_;
    StateVector cameraState_;
};
