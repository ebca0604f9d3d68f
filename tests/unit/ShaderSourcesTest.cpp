// GLSL has no includes here: code that several stage files share must stay identical in each, and
// the sizes the programs and the C++ side share must agree.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "renderer/drawables/Model.h"
#include "renderer/passes/SsaoSamples.h"
#include "renderer/programs/ComputeShader.h"
#include "renderer/programs/LightingUniforms.h"

namespace {

// Reads the whole file byte for byte from shading/shaders under the SABLEWICK_SOURCE_DIR macro. A
// missing file leaves the stream failed, so the iterator range and the result are empty.
std::string readSource(const std::string& file)
{
    std::ifstream in(std::string(SABLEWICK_SOURCE_DIR) + "/shading/shaders/" + file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The text between "// ---- <block>: begin ----" and its end marker; empty when missing.
std::string block(const std::string& source, const std::string& name)
{
    const std::string begin = "// ---- " + name + ": begin ----";
    const std::string end = "// ---- " + name + ": end ----";
    // Only the first occurrence of each marker counts. Both searches start at the beginning, so an
    // end marker that comes before the begin marker gives an empty block.
    const size_t from = source.find(begin);
    const size_t to = source.find(end);
    if (from == std::string::npos || to == std::string::npos || to < from) {
        return "";
    }
    // The result starts at the begin marker and stops just before the end marker: the begin line
    // is part of the compared text, the end line is not.
    return source.substr(from, to - from);
}

// One marked block and the stage files that must carry it character for character; the first file
// is the reference.
struct SharedBlock {
    std::string name;
    std::vector<std::string> files;
};

// Lets gtest show the block name in test output instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const SharedBlock& shared)
{
    return out << shared.name;
}

class ShaderSourcesTest : public ::testing::TestWithParam<SharedBlock> {};

TEST_P(ShaderSourcesTest, SharedBlockIsTheSameInEveryFile)
{
    const SharedBlock& shared = GetParam();
    // Asserting that the reference is non-empty stops a block missing from every file from passing
    // as equal empty strings. The loop also compares the first file with itself.
    const std::string reference = block(readSource(shared.files.front()), shared.name);
    ASSERT_FALSE(reference.empty()) << shared.files.front();
    for (const std::string& file : shared.files) {
        EXPECT_EQ(block(readSource(file), shared.name), reference) << file;
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, ShaderSourcesTest,
    ::testing::Values(
        SharedBlock{"shared lighting setup", {"deferredShader.vert", "forwardShader.vert", "instancedShader.vert"}},
        SharedBlock{"shared lighting", {"deferredShader.frag", "forwardShader.frag"}},
        SharedBlock{"shadow coordinates", {"deferredShader.frag", "forwardShader.vert", "instancedShader.vert"}},
        SharedBlock{"shared skinning", {"animatedShadowShader.vert", "pointAnimatedShadowShader.vert"}}));

// A stage file (first) and the file that must be its exact copy (second); the printed name is the
// copy's.
struct SameFile {
    std::string first;
    std::string second;
};

std::ostream& operator<<(std::ostream& out, const SameFile& files)
{
    return out << files.second;
}

class IdenticalStagesTest : public ::testing::TestWithParam<SameFile> {};

// The animated cube-depth program differs from the static one in its vertex stage only.
TEST_P(IdenticalStagesTest, StageIsACopy)
{
    const std::string first = readSource(GetParam().first);
    // Without this check, two missing files would compare equal as empty strings.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(readSource(GetParam().second), first);
}

INSTANTIATE_TEST_SUITE_P(Stages, IdenticalStagesTest,
    ::testing::Values(SameFile{"pointShadowShader.geom", "pointAnimatedShadowShader.geom"},
        SameFile{"pointShadowShader.frag", "pointAnimatedShadowShader.frag"}));

// A GLSL file, the exact declaration text up to the number, and the C++ constant whose decimal
// value must follow it.
struct SharedSize {
    std::string file;
    // The declaration as the file writes it, up to the number.
    std::string declaration;
    int value;
};

std::ostream& operator<<(std::ostream& out, const SharedSize& size)
{
    return out << size.file << ": " << size.declaration;
}

class SharedSizeTest : public ::testing::TestWithParam<SharedSize> {};

TEST_P(SharedSizeTest, ProgramDeclaresTheCppValue)
{
    const SharedSize& size = GetParam();
    const std::string source = readSource(size.file);
    ASSERT_FALSE(source.empty()) << size.file;
    // The needle is the declaration with the value appended as decimal text; a value of 8 would
    // give "const int GROUP = 8". Spacing in the file must match the declaration exactly.
    EXPECT_NE(source.find(size.declaration + std::to_string(size.value)), std::string::npos)
        << size.file << " should declare " << size.declaration << size.value;
}

// Each entry ties a GLSL declaration to the C++ constant beside it. The offsets entry checks an
// array length rather than a const int.
INSTANTIATE_TEST_SUITE_P(Sizes, SharedSizeTest,
    ::testing::Values(SharedSize{"deferredShader.frag", "const int MAX_POINT_LIGHTS = ", MAX_POINT_LIGHTS},
        SharedSize{"deferredShader.vert", "const int MAX_POINT_LIGHTS = ", MAX_POINT_LIGHTS},
        SharedSize{"forwardShader.frag", "const int MAX_POINT_LIGHTS = ", MAX_POINT_LIGHTS},
        SharedSize{"forwardShader.vert", "const int MAX_POINT_LIGHTS = ", MAX_POINT_LIGHTS},
        SharedSize{"instancedShader.vert", "const int MAX_POINT_LIGHTS = ", MAX_POINT_LIGHTS},
        SharedSize{"instancedShader.vert", "uniform vec3 offsets[", MAX_INSTANCE_OFFSETS},
        SharedSize{"ssaoShader.frag", "const int KERNEL_SIZE = ", SSAO_KERNEL_SIZE},
        SharedSize{"computeShader.comp", "const int GROUP = ", BLUR_TILE_SIZE}));

} // namespace
