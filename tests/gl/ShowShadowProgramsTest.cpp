// The repository's effect and shadow programs driven by the passes that feed them: the uniforms
// the passes send are the ones the programs read, and the depth they store is what the passes
// promise the lighting programs.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/ViewBroadcaster.h"
#include "renderer/passes/DirectionalShadows.h"
#include "renderer/passes/PointShadows.h"
#include "scene/Water.h"
#include "tests/gl/GlReadback.h"
#include "tests/gl/LightFixtures.h"
#include "tests/gl/ShadowFixtures.h"
#include "tests/support/OutputCapture.h"
#include "tests/support/TempDirectory.h"

namespace {

class ProbedWater : public Water {
public:
    using Water::Water;
    GLuint program() { return shader().program(); }
};

// <run>/shading as a link to the source tree's folder.
struct ShadingLink {
    explicit ShadingLink(const TempDirectory& run)
    {
        std::filesystem::create_directory_symlink(std::string(SABLEWICK_SOURCE_DIR) + "/shading", run.file("shading"));
    }
};

// Runs from <tmp>/bin, so that "../shading/shaders/" reads the repository's programs.
class ShowShadowProgramsTest : public ::testing::Test {
protected:
    ShowShadowProgramsTest() : link_(run_), working_(run_.file("bin/"))
    {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glClearDepth(1.0);
    }
    ~ShowShadowProgramsTest() override { glDisable(GL_DEPTH_TEST); }

    static void expectActive(GLuint program, const char* name)
    {
        EXPECT_NE(glGetUniformLocation(program, name), -1) << name;
    }

    TempDirectory run_;
    ShadingLink link_;
    WorkingDirectory working_;
    // Goes with the test; the objects registered with it outlive it and are not called through it again.
    ViewBroadcaster ownBroadcaster;
    ViewBroadcaster* broadcaster = &ownBroadcaster;
};

} // namespace

TEST_F(ShowShadowProgramsTest, PointShadowProgramStoresDistanceOverFarPlaneOnEveryFace)
{
    OutputCapture output;
    PointShadows pass(16, 16);
    ProbedLight* light = newLight(broadcaster,
        lightBlock(Matrix::translation(-6.5215116f, 0.68f, 2.2776842f), Matrix(), Matrix::perspective(10, 1, 1, 100)),
        LIGHT_TYPE_POINT, EFFECT_MODE_FIRE, Vector4(1, 0.4f, 0.1f, 1), true);
    Model* box = newShadowModel(broadcaster, boxAroundOrigin(), {36});
    box->setModelMatrix(Matrix::translation(-6.5215116f, 0.68f, 2.2776842f));
    EXPECT_EQ(output.finish(), "") << "every program builds";

    pass.render({box}, *light);
    for (int face = 0; face < 6; ++face) {
        EXPECT_NEAR(cubeFaceCentre(pass.cubeMap(), face), WALL_DISTANCES[face] / light->farPlane(), 1e-5f) << face;
    }
}

TEST_F(ShowShadowProgramsTest, DirectionalShadowProgramStoresTheLightsWindowDepth)
{
    OutputCapture output;
    DirectionalShadows pass(64, 64);
    const Matrix projection = Matrix::orthographic(2, 2, 0, 10);
    std::vector<Light*> lights = {
        newLight(broadcaster, lightBlock(Matrix(), Matrix(), projection), LIGHT_TYPE_DIRECTIONAL_CAMERA),
        newLight(broadcaster, lightBlock(Matrix(), Matrix(), projection), LIGHT_TYPE_DIRECTIONAL_MAP)};
    Model* model = newShadowModel(broadcaster, rectangle(-1, 0, -1, 1, 0), {6});
    model->setModelMatrix(Matrix::translation(0, 0, -5));
    EXPECT_EQ(output.finish(), "") << "every program builds";

    pass.render({model}, lights);
    for (const GLuint map : {pass.secondLightTexture(), pass.staticTexture()}) {
        EXPECT_FLOAT_EQ(depthAt(map, 16, 32), 0.5f);
        EXPECT_EQ(depthAt(map, 48, 32), 1.0f);
    }
}

TEST_F(ShowShadowProgramsTest, EffectProgramsReadTheUniformsTheirModesSend)
{
    OutputCapture output;
    ProbedLight* fire = newLight(broadcaster, lightBlock(Matrix(), Matrix(), Matrix()), LIGHT_TYPE_POINT,
        EFFECT_MODE_FIRE);
    ProbedWater* water = new ProbedWater(broadcaster);
    EXPECT_EQ(output.finish(), "") << "both programs build";
    for (const char* name : {"time", "mv", "p", "inverseViewNoTrans", "fireColor"}) {
        expectActive(fire->program(), name);
    }
    for (const char* name : {"time", "mv", "p", "normal", "noiseNeighbours"}) {
        expectActive(water->program(), name);
    }
}
