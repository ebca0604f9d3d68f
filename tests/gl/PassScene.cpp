#include "tests/gl/PassScene.h"

#include <string>

#include <GLFW/glfw3.h>

#include "tests/gl/ImageFiles.h"
#include "tests/gl/PassPrograms.h"
#include "tests/gl/ProgramFolder.h"
#include "tests/support/OutputCapture.h"

namespace {

constexpr int SHADOW_MAP_SIZE = 16;

// The camera opens a window of its own; the tests go on drawing in the test context.
ViewManager* newCamera()
{
    // Constructing the camera can leave its own window's context current; saving the test context
    // here and restoring it right after keeps later GL calls on the test context.
    GLFWwindow* testContext = glfwGetCurrentContext();
    // Static so the argument pointers handed to ViewManager stay valid after this function
    // returns.
    static int argc = 1;
    static char name[] = "gl_tests";
    static char* argv[] = {name, nullptr};
    auto* camera = new ViewManager(&argc, argv, 1920, 1080);
    glfwMakeContextCurrent(testContext);
    camera->setProjection(1920, 1080, 0.1f, 1000.0f);
    camera->setCamera(Matrix::inverseTranslation(7.0f, -0.68f, -5.0f), Matrix::inverseRotationY(-45.0f), Matrix());
    camera->perFrame();
    return camera;
}

Light* newLight(ViewBroadcaster* broadcaster, const Matrix& projection, const Matrix& model, int type, int mode,
    Vector4 colour, bool castsShadow)
{
    TransformBlock block;
    block.setProjection(projection);
    block.setModel(model);
    return new Light(broadcaster, block, type, mode, colour, castsShadow);
}

std::vector<Light*> sceneLights(ViewManager* camera)
{
    ViewBroadcaster* b = camera->broadcaster();
    // Lights 0 and 1 share this orthographic projection; of all six lights only light 2 casts a
    // shadow.
    const Matrix ortho = Matrix::orthographic(14, 35, -35, 35);
    const Matrix perspective = Matrix::perspective(10, 1, 1, 100);
    const Vector4 white(1, 1, 1, 1);
    const Vector4 fire(1, 0.4f, 0.1f, 1);
    std::vector<Light*> lights = {
        newLight(b, ortho, Matrix(), LIGHT_TYPE_DIRECTIONAL_CAMERA, 0, white, false),
        newLight(b, ortho, Matrix(), LIGHT_TYPE_DIRECTIONAL_MAP, 0, white, false),
        newLight(b, perspective, Matrix::translation(-6.5215116f, 0.68f, 2.2776842f), LIGHT_TYPE_POINT,
            EFFECT_MODE_FIRE, fire, true),
        newLight(b, perspective, Matrix::translation(-6.3215117f, 0.78000003f, 2.5776842f), LIGHT_TYPE_POINT,
            EFFECT_MODE_FIRE, fire, false),
        newLight(b, perspective, Matrix::translation(-6.7215114f, 0.73f, 2.7776842f), LIGHT_TYPE_POINT,
            EFFECT_MODE_FIRE, fire, false),
        newLight(b, perspective, Matrix::translation(5.25f, 3.38f, -1.14f), LIGHT_TYPE_POINT, EFFECT_MODE_DIM_FIRE,
            Vector4(0.2f, 0.2f, 0.2f, 1), false),
    };
    // The camera's matrices reach the lights as they reach every listener.
    camera->setProjection(1920, 1080, 0.1f, 1000.0f);
    camera->perFrame();
    // The directional views turn on the first tick.
    lights[0]->update(0);
    lights[1]->update(0);
    return lights;
}

void writeSkybox(const ProgramFolder& folder, const std::string& folderName, PixelColour colour)
{
    for (const char* face : {"front", "back", "top", "bottom", "right", "left"}) {
        // Each face is an 8 x 24 solid JPEG at assets/textures/<folderName>/<face>.jpg.
        saveBitmap(solidBitmap(8, 24, colour), FIF_JPEG,
            folder.file("assets/textures/" + folderName + "/" + face + ".jpg"));
    }
}

PassScene build()
{
    // Captures output for the whole build and ends when build returns.
    OutputCapture quiet;
    ProgramFolder folder;
    writeSsaoPrograms(folder);
    writeDeferredProgram(folder);
    writeSkybox(folder, "skybox-day", {200, 220, 255, 255});
    writeSkybox(folder, "skybox-night", {10, 10, 40, 255});

    PassScene scene{};
    scene.camera = newCamera();
    scene.lights = sceneLights(scene.camera);
    scene.directionalLights = {scene.lights[0], scene.lights[1]};
    scene.directional = new DirectionalShadows(SHADOW_MAP_SIZE, SHADOW_MAP_SIZE);
    scene.point = new PointShadows(SHADOW_MAP_SIZE, SHADOW_MAP_SIZE);
    scene.deferred = new DeferredPass;
    scene.ssao = new SsaoPass;
    return scene;
}

} // namespace

PassScene& passScene()
{
    // Initialised on the first call only, and C++ makes that initialisation thread-safe.
    static PassScene scene = build();
    return scene;
}
