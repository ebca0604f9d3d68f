// Every program of the show builds from its stage files and exposes what the C++ side sets.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/gl/ProgramFromFiles.h"

namespace {

// One parameter row: the program built from name's stage files (fragment from fragmentName when
// that is non-empty), the shader count GL must report as attached, the uniforms that must have a
// location, and the arrays whose active size must reach a floor.
struct ProgramContract {
    std::string name;
    std::string fragmentName;
    // Compared with GL_ATTACHED_SHADERS; the table below uses 1, 2 and 3.
    int stages;
    std::vector<std::string> active;
    // Uniforms that must stay inactive: setting them would do harm.
    std::vector<std::string> inactive;
    // Pairs of uniform array name and the least element count GL may report for it; an array GL
    // did not keep reports 0, so it fails here too.
    std::vector<std::pair<std::string, int>> minimumArraySizes;
};

// Lets gtest print a failing parameter as its program name rather than as raw bytes.
std::ostream& operator<<(std::ostream& out, const ProgramContract& contract)
{
    return out << contract.name;
}

// Shared by the forwardShader and instancedShader rows, which are checked for the same lighting
// inputs.
const std::vector<std::string> FORWARD_UNIFORMS = {
    "view", "model", "projection", "normal", "textureMap", "light", "lightViewMatrix",
    "lightMapViewMatrix", "numPointLights", "pointLightPositions", "pointLightColors",
    "pointLightRanges", "shadowLightIndex", "depthMap", "viewToModelMatrix", "cameraDepthTexture",
    "mapDepthTexture"};

// Takes the list by value, so the shared constant stays unchanged and each row gets its own copy
// with extra appended.
std::vector<std::string> plus(std::vector<std::string> list, const std::string& extra)
{
    list.push_back(extra);
    return list;
}

// Four is the floor checked for each point-light array.
const std::vector<std::pair<std::string, int>> POINT_LIGHT_ARRAYS = {
    {"pointLightPositions", 4}, {"pointLightColors", 4}, {"pointLightRanges", 4}};

// A row with a non-empty fragmentName joins one program's vertex stage to another file's fragment
// stage, for example instancedShader with forwardShader's fragment.
const ProgramContract CONTRACTS[] = {
    {"staticShader", "", 2,
     {"model", "view", "projection", "normal", "textureMap", "tex1", "tex2", "tex3", "alphatex0",
      "isLayeredTexture"},
     {"tex0"}, {}},
    {"staticTerrainShader", "", 2,
     {"model", "view", "projection", "normal", "tex0", "tex1", "tex2", "tex3", "waterLevel",
      "waterHalfSize"},
     {}, {}},
    {"debugShader", "", 2, {}, {}, {}},
    {"fireShader", "", 2, {"time", "mv", "p", "inverseViewNoTrans", "fireColor"}, {}, {}},
    {"waterShader", "", 2, {"time", "mv", "p", "normal", "noiseNeighbours"}, {}, {}},
    {"deferredShader", "", 2,
     {"diffuseTexture", "normalTexture", "positionTexture", "cameraDepthTexture", "mapDepthTexture",
      "light", "lightViewMatrix", "lightMapViewMatrix", "views", "numPointLights",
      "pointLightColors", "pointLightRanges", "pointLightPositions", "shadowLightIndex", "depthMap",
      "viewToModelMatrix", "ssaoTexture"},
     {"environmentMapTexture"}, POINT_LIGHT_ARRAYS},
    // The lighting quad's depth pre-pass and its sky draw, with the lighting program's vertex stage.
    {"deferredShader", "deferredDepthShader", 2, {"diffuseTexture", "positionTexture", "inverseProjection"}, {},
     {}},
    {"deferredShader", "deferredSkyShader", 2,
     {"skyboxDayTexture", "skyboxNightTexture", "inverseView", "inverseProjection", "light", "views"},
     {"environmentMapTexture"}, {}},
    {"staticShadowShader", "", 1, {"model", "view", "projection"}, {}, {}},
    {"animatedShadowShader", "", 1, {"model", "view", "projection", "bones"}, {}, {}},
    {"pointShadowShader", "", 3, {"model", "shadowMatrices", "lightPos", "farPlane"}, {},
     {{"shadowMatrices", 6}}},
    {"pointAnimatedShadowShader", "", 3,
     {"model", "shadowMatrices", "lightPos", "farPlane", "bones"}, {}, {{"shadowMatrices", 6}}},
    {"ssaoShader", "", 2, {"positionTexture", "normalTexture", "noiseTexture", "kernel", "projection"},
     {}, {{"kernel", 64}}},
    {"computeShader", "", 1, {"ssaoTexture", "blurredSSAOTexture"}, {}, {}},
    {"forwardShader", "", 2, FORWARD_UNIFORMS, {}, POINT_LIGHT_ARRAYS},
    {"instancedShader", "forwardShader", 2, plus(FORWARD_UNIFORMS, "offsets"), {},
     {{"offsets", 300}, {"pointLightPositions", 4}}},
    // The depth pre-pass of the two forward programs: only the matrices and the cut-out's texture.
    {"forwardShader", "forwardDepthShader", 2, {"view", "model", "projection", "textureMap"}, {}, {}},
    {"instancedShader", "forwardDepthShader", 2, {"view", "model", "projection", "textureMap", "offsets"}, {},
     {{"offsets", 300}}},
    {"font", "", 2, {"tex"}, {}, {}},
};

// Looks the uniform up by index rather than by location so that its declared element count can be
// read.
GLint arraySize(GLuint program, const std::string& name)
{
    const char* names[] = {name.c_str()};
    GLuint index = GL_INVALID_INDEX;
    glGetUniformIndices(program, 1, names, &index);
    // A uniform the compiler dropped has no index; returning 0 keeps any positive minimum failing
    // instead of querying an invalid index.
    if (index == GL_INVALID_INDEX) {
        return 0;
    }
    GLint size = 0;
    glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_SIZE, &size);
    return size;
}

// Parameterised over CONTRACTS, so each program's failures are reported as a separate test.
class ShaderProgramsTest : public ::testing::TestWithParam<ProgramContract> {};

TEST_P(ShaderProgramsTest, BuildsFromItsStageFilesWithTheUniformsTheRendererSets)
{
    const ProgramContract& contract = GetParam();
    ProgramFromFiles program(contract.name, contract.fragmentName);
    // ASSERT stops the row on a failed link, because the uniform checks on an unlinked program
    // would only add failures; the printed log explains the cause.
    ASSERT_TRUE(program.linked()) << program.log();
    EXPECT_EQ(program.log(), "");
    EXPECT_EQ(program.stageCount(), contract.stages);
    for (const std::string& name : contract.active) {
        EXPECT_NE(program.uniform(name.c_str()), -1) << name;
    }
    // glGetUniformLocation gives -1 both for a name that is not declared and for one the compiler
    // optimised away, so either case passes.
    for (const std::string& name : contract.inactive) {
        EXPECT_EQ(program.uniform(name.c_str()), -1) << name;
    }
    for (const auto& [name, size] : contract.minimumArraySizes) {
        EXPECT_GE(arraySize(program.id(), name), size) << name;
    }
}

// gtest names must be unique and alphanumeric with underscores. instancedShader with
// forwardShader's fragment stays plain "instancedShader", which is unique because no row has that
// name with an empty fragmentName. deferredShader with deferredSkyShader becomes
// "deferredShader_deferredSkyShader".
INSTANTIATE_TEST_SUITE_P(AllPrograms, ShaderProgramsTest, ::testing::ValuesIn(CONTRACTS),
    [](const ::testing::TestParamInfo<ProgramContract>& param) {
        const ProgramContract& contract = param.param;
        // A vertex stage joined with another program's fragment stage is named after both.
        return contract.fragmentName.empty() || contract.fragmentName == "forwardShader"
            ? contract.name
            : contract.name + "_" + contract.fragmentName;
    });

// The terrain's depth pre-pass: its vertex stage with a fragment stage that writes nothing.
TEST(ShaderProgramsTest, TheTerrainDepthPrepassBuildsFromTheTerrainVertexStage)
{
    // depthOnly supplies only the fragment file; the vertex stage still comes from
    // staticTerrainShader.
    ProgramFromFiles program("staticTerrainShader", "depthOnly");
    ASSERT_TRUE(program.linked()) << program.log();
    EXPECT_EQ(program.log(), "");
    EXPECT_EQ(program.stageCount(), 2);
    // These can be active only if the terrain vertex stage itself uses them, since the fragment
    // stage writes nothing.
    for (const char* name : {"model", "view", "projection", "waterLevel", "waterHalfSize"}) {
        EXPECT_NE(program.uniform(name), -1) << name;
    }
}

} // namespace
