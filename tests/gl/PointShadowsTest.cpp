// The point-light shadow pass: one draw per model filling all six cube faces, the lights it
// skips, and the uniforms its program receives.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "app/ViewBroadcaster.h"
#include "renderer/passes/PointShadows.h"
#include "tests/gl/GlFixtures.h"
#include "tests/gl/GlReadback.h"
#include "tests/gl/LightFixtures.h"
#include "tests/gl/ShadowFixtures.h"

namespace {

// Applies only the model matrix, so the geometry stage receives world positions.
const char* const POINT_VERTEX = "#version 430 core\n"
                                 "layout(location = 0) in vec3 position;\n"
                                 "uniform mat4 model;\n"
                                 "void main() { gl_Position = model * vec4(position, 1.0); }\n";
// Every triangle goes to all six layers, each through its face matrix.
const char* const POINT_GEOMETRY = "#version 430 core\n"
                                   "layout(triangles, invocations = 6) in;\n"
                                   "layout(triangle_strip, max_vertices = 3) out;\n"
                                   "uniform mat4 shadowMatrices[6];\n"
                                   "out vec3 worldPosition;\n"
                                   "void main() {\n"
                                   "    for (int i = 0; i < 3; ++i) {\n"
                                   "        worldPosition = gl_in[i].gl_Position.xyz;\n"
                                   "        gl_Position = shadowMatrices[gl_InvocationID] * gl_in[i].gl_Position;\n"
                                   "        gl_Layer = gl_InvocationID;\n"
                                   "        EmitVertex();\n"
                                   "    }\n"
                                   "    EndPrimitive();\n"
                                   "}\n";
// Depth is the world distance to the light over farPlane; the discard reads view only so the
// compiler keeps that uniform and its value can be queried back.
const char* const POINT_FRAGMENT = "#version 430 core\n"
                                   "uniform vec3 lightPos;\n"
                                   "uniform float farPlane;\n"
                                   "uniform mat4 view;\n"
                                   "in vec3 worldPosition;\n"
                                   "void main() {\n"
                                   "    if (view[3][3] == -12345.0) discard;\n"
                                   "    gl_FragDepth = distance(worldPosition, lightPos) / farPlane;\n"
                                   "}\n";

constexpr int FACE_SIZE = 16;
// The tests take 100 as this projection's far plane, so face depths are wall distances over 100.
const Matrix POINT_PROJECTION = Matrix::perspective(10, 1, 1, 100);
// The same position as the shadow-casting fire light in the shared scene.
const Vector4 LIGHT_POSITION(-6.5215116f, 0.68f, 2.2776842f, 1);
// Scans the indexed extension list for an exact name match; with no extensions reported it returns
// false.
bool hasExtension(const char* name)
{
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        if (std::strcmp(reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i))), name) == 0) {
            return true;
        }
    }
    return false;
}

// Compares all 16 elements for exact equality, with no tolerance.
void expectSame(const Matrix& a, const Matrix& b, const std::string& what)
{
    EXPECT_EQ(std::vector<float>(a.data(), a.data() + 16), std::vector<float>(b.data(), b.data() + 16)) << what;
}

// Writes the fire program and the same three-stage depth program under both shadow program names,
// and sets a LESS depth test against a clear depth of 1, which the destructor turns off again.
class PointShadowsTest : public ::testing::Test {
protected:
    PointShadowsTest()
    {
        writeFireProgram(folder);
        for (const char* name : {"pointShadowShader", "pointAnimatedShadowShader"}) {
            folder.writeStage(name, "vert", POINT_VERTEX);
            folder.writeStage(name, "geom", POINT_GEOMETRY);
            folder.writeStage(name, "frag", POINT_FRAGMENT);
        }
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glClearDepth(1.0);
    }
    ~PointShadowsTest() override { glDisable(GL_DEPTH_TEST); }

    // A fire-coloured point light moved to at by its model matrix.
    ProbedLight* pointLight(const Vector4& at, bool castsShadow)
    {
        return newLight(broadcaster, lightBlock(Matrix::translation(at.x(), at.y(), at.z()), Matrix(), POINT_PROJECTION),
            LIGHT_TYPE_POINT, EFFECT_MODE_FIRE, Vector4(1, 0.4f, 0.1f, 1), castsShadow);
    }

    // The box is built around the origin and carried to the light by its model matrix.
    Model* boxAtTheLight()
    {
        Model* box = newShadowModel(broadcaster, boxAroundOrigin(), {12, 24});
        box->setModelMatrix(Matrix::translation(LIGHT_POSITION.x(), LIGHT_POSITION.y(), LIGHT_POSITION.z()));
        return box;
    }

    ProgramFolder folder;
    // Goes with the test; the objects registered with it outlive it and are not called through it again.
    ViewBroadcaster ownBroadcaster;
    ViewBroadcaster* broadcaster = &ownBroadcaster;
};

} // namespace

TEST_F(PointShadowsTest, OneDrawFillsEveryFaceWithDistanceOverTheFarPlane)
{
    PointShadows pass(FACE_SIZE, FACE_SIZE);
    ProbedLight* light = pointLight(LIGHT_POSITION, true);
    Model* box = boxAtTheLight();

    // The vertex count is checked only where the driver offers the statistics extension; elsewhere
    // the test checks depth and state alone.
    const bool statistics = hasExtension("GL_ARB_pipeline_statistics_query");
    GLuint query = 0;
    if (statistics) {
        glGenQueries(1, &query);
        glBeginQuery(GL_VERTICES_SUBMITTED_ARB, query);
    }
    // The test expects 1920 x 1080 afterwards, not the odd viewport set here.
    glViewport(3, 4, 5, 6);
    pass.render({box}, *light);
    if (statistics) {
        glEndQuery(GL_VERTICES_SUBMITTED_ARB);
        GLuint submitted = 0;
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &submitted);
        EXPECT_EQ(submitted, 36u) << "the box's twelve triangles are submitted once, not once per face";
        glDeleteQueries(1, &query);
    }

    for (int face = 0; face < 6; ++face) {
        // A face centre reads wall distance over the far plane of 100: a wall 2 away gives 0.02.
        EXPECT_NEAR(cubeFaceCentre(pass.cubeMap(), face), WALL_DISTANCES[face] / 100.0f, 1e-5f) << "face " << face;
    }
    // The pass must leave no framebuffer, program or vertex array bound.
    const GlBindings after = GlBindings::current();
    EXPECT_EQ(after.framebuffer, 0);
    EXPECT_EQ(after.program, 0);
    EXPECT_EQ(after.vertexArray, 0);
    EXPECT_EQ(after.viewport[2], 1920);
    EXPECT_EQ(after.viewport[3], 1080);
}

TEST_F(PointShadowsTest, LightsThatCastNoCubeShadowChangeNoState)
{
    PointShadows pass(FACE_SIZE, FACE_SIZE);
    Model* box = boxAtTheLight();
    // Pre-filling every face with 0.5 makes any depth write by a skipped light visible.
    clearDepthTo(pass.cubeMap().framebuffer(), FACE_SIZE, FACE_SIZE, 0.5f);
    // Only a point light with the flag renders: not a directional light, even flagged.
    Light* skipped[] = {
        newLight(broadcaster, lightBlock(Matrix(), Matrix(), POINT_PROJECTION), LIGHT_TYPE_DIRECTIONAL_CAMERA, 0,
            Vector4(1, 1, 1, 1), true),
        newLight(broadcaster, lightBlock(Matrix(), Matrix(), POINT_PROJECTION), LIGHT_TYPE_DIRECTIONAL_MAP, 0,
            Vector4(1, 1, 1, 1), true),
        pointLight(LIGHT_POSITION, false),
    };
    ColourTarget elsewhere(4, 4);
    glViewport(1, 2, 3, 4);
    // The snapshot is taken after the viewport and colour target are set, so a skipped render must
    // leave both as they are.
    const GlBindings before = GlBindings::current();
    for (Light* light : skipped) {
        pass.render({box}, *light);
    }
    EXPECT_TRUE(GlBindings::current() == before);
    for (int face = 0; face < 6; ++face) {
        EXPECT_NEAR(cubeFaceCentre(pass.cubeMap(), face), 0.5f, 1e-6f) << face;
    }
    // No face matrices are built when every light is skipped.
    EXPECT_TRUE(pass.cubeMap().faceMatrices().empty());
}

TEST_F(PointShadowsTest, ASecondShadowCastingLightReplacesTheFirstsDepth)
{
    PointShadows pass(FACE_SIZE, FACE_SIZE);
    Model* box = boxAtTheLight();
    pass.render({box}, *pointLight(LIGHT_POSITION, true));
    ASSERT_NEAR(cubeFaceCentre(pass.cubeMap(), 0), 0.02f, 1e-5f);
    // Far outside the box, whose walls lie outside every narrow face cone.
    pass.render({box}, *pointLight(Vector4(50, 50, 50, 1), true));
    // Every face centre back at the cleared 1.0 shows the second render clears the first light's
    // depth and draws nothing new.
    for (int face = 0; face < 6; ++face) {
        EXPECT_EQ(cubeFaceCentre(pass.cubeMap(), face), 1.0f) << face;
    }
}

TEST_F(PointShadowsTest, ProgramGetsTheLightTheFacesAndTheModelsCameraView)
{
    // Drives the shader and cube map directly, without the pass, so the uniforms of one draw can
    // be read back.
    ShadowPointShader shader("pointShadowShader");
    CubeShadowMap cube(FACE_SIZE, FACE_SIZE, true);
    ProbedLight* light = pointLight(LIGHT_POSITION, true);
    Model* box = boxAtTheLight();
    const Matrix firstView = Matrix::inverseTranslation(7, -0.68f, -5);
    broadcaster->broadcastView(firstView);

    // Binding the cube with the light's shadow transform builds the six face matrices the draw
    // uploads.
    cube.bind(light->shadowTransform());
    shader.draw(*box, *light, cube.faceMatrices());
    const GLuint program = shader.program();
    EXPECT_EQ(uniformVec3(program, "lightPos"),
        (std::vector<float>{LIGHT_POSITION.x(), LIGHT_POSITION.y(), LIGHT_POSITION.z()}));
    EXPECT_NEAR(uniformFloat(program, "farPlane"), 100.0f, 1e-3f);
    // An exact match: the uniform is the light's own far plane.
    EXPECT_EQ(uniformFloat(program, "farPlane"), light->farPlane());
    expectSame(uniformMatrix(program, "model"), box->modelMatrix(), "model");
    expectSame(uniformMatrix(program, "view"), firstView, "view");
    for (int face = 0; face < 6; ++face) {
        expectSame(uniformMatrix(program, "shadowMatrices", face), cube.faceMatrices()[static_cast<std::size_t>(face)],
            "face " + std::to_string(face));
    }

    // The camera moves, the light does not: only "view" follows.
    const Matrix secondView = Matrix::inverseRotationY(-45).multiply(firstView);
    broadcaster->broadcastView(secondView);
    shader.draw(*box, *light, cube.faceMatrices());
    expectSame(uniformMatrix(program, "view"), secondView, "view after the move");
    expectSame(uniformMatrix(program, "shadowMatrices", 5), cube.faceMatrices()[5], "face 5 after the move");

    // A shorter face list uploads what it has and reads nothing past its end.
    shader.draw(*box, *light, {Matrix(), Matrix()});
    expectSame(uniformMatrix(program, "shadowMatrices", 1), Matrix(), "face 1 of two");
    // Uniform values stay in the program between draws, so entries past the shorter list keep what
    // the previous draw wrote.
    expectSame(uniformMatrix(program, "shadowMatrices", 2), cube.faceMatrices()[2], "face 2 kept");
    cube.unbind();
}
