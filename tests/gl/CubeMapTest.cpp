// Sky-box cube maps on the real context: face order, the per-face mipmap report, missing and
// mixed faces.
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "model/src/texture/Texture.h"
#include "tests/gl/GlFixtures.h"
#include "tests/gl/ImageFiles.h"
#include "tests/gl/MipmapMessage.h"
#include "tests/support/OutputCapture.h"
#include "tests/support/TempDirectory.h"

namespace {

// Side of the square JPEG written for each face, unless a test picks another size.
constexpr int FACE_SIZE = 32;

// One cube face: the file the loader reads from sky/, the cube-map target it must land on, an axis
// direction whose sample falls in that face, and the flat colour written to it.
struct Face {
    const char* file;
    GLenum target;
    float direction[3];
    PixelColour colour;
};

// Index 2 is the top face, which the missing-face and mixed-face tests single out.
const Face FACES[6] = {
    {"front.jpg", GL_TEXTURE_CUBE_MAP_POSITIVE_X, {1, 0, 0}, {255, 0, 0, 255}},
    {"back.jpg", GL_TEXTURE_CUBE_MAP_NEGATIVE_X, {-1, 0, 0}, {0, 255, 0, 255}},
    {"top.jpg", GL_TEXTURE_CUBE_MAP_POSITIVE_Y, {0, 1, 0}, {0, 0, 255, 255}},
    {"bottom.jpg", GL_TEXTURE_CUBE_MAP_NEGATIVE_Y, {0, -1, 0}, {255, 255, 0, 255}},
    {"right.jpg", GL_TEXTURE_CUBE_MAP_POSITIVE_Z, {0, 0, 1}, {255, 0, 255, 255}},
    {"left.jpg", GL_TEXTURE_CUBE_MAP_NEGATIVE_Z, {0, 0, -1}, {0, 255, 255, 255}},
};

// JPEG keeps flat saturated colours to within a few levels.
constexpr int JPEG_TOLERANCE = 8;

// Only red, green and blue are compared; alpha is checked on its own where it matters.
bool near(const Rgba& texel, const PixelColour& colour)
{
    return std::abs(texel.r - colour.r) <= JPEG_TOLERANCE && std::abs(texel.g - colour.g) <= JPEG_TOLERANCE &&
           std::abs(texel.b - colour.b) <= JPEG_TOLERANCE;
}

// Draws one pixel whose colour is the cube map sampled in a direction.
class CubeSampler {
public:
    // Uniforms go in through glProgramUniform, so the probe program need not be current; the cube
    // stays bound on unit 0 after the draw.
    Rgba sample(GLuint cube, const float* direction) const
    {
        glProgramUniform1i(probe_.program(), probe_.uniform("cube"), 0);
        glProgramUniform3fv(probe_.program(), probe_.uniform("direction"), 1, direction);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_CUBE_MAP, cube);
        return probe_.draw();
    }

private:
    PixelProgram probe_{"#version 430 core\n"
                        "uniform samplerCube cube;\n"
                        "uniform vec3 direction;\n"
                        "out vec4 colour;\n"
                        "void main() { colour = texture(cube, direction); }\n"};
};

class CubeMap : public ::testing::Test {
protected:
    // The file name comes from the table, so the face index decides both the file and the target
    // it is expected at.
    void writeFace(int face, FIBITMAP* bitmap) { saveBitmap(bitmap, FIF_JPEG, dir.file("sky/" + std::string(FACES[face].file))); }
    // 24 bits per pixel, so each face is an RGB JPEG without alpha.
    void writeFace(int face) { writeFace(face, solidBitmap(FACE_SIZE, 24, FACES[face].colour)); }

    struct Built {
        std::string output;
        std::unique_ptr<Texture> texture;
    };

    Built build()
    {
        // Errors left by earlier GL calls are drained so none is still pending while the texture
        // loads.
        drainGlErrors();
        OutputCapture capture;
        // The capture spans the whole construction, so everything the load prints ends up in
        // output.
        auto texture = std::make_unique<Texture>(dir.file("sky"), true);
        return {capture.finish(), std::move(texture)};
    }

    // The expected output is one mipmap message per face loaded: six for a full set, five with the
    // top face missing.
    static std::string lines(int count)
    {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += mipmapMessage();
        }
        return text;
    }

    TempDirectory dir;
};

TEST_F(CubeMap, FacesFollowTheTableAndEachReportsTheRefusedMipmap)
{
    for (int face = 0; face < 6; ++face) {
        writeFace(face);
    }
    const Built built = build();
    EXPECT_EQ(built.output, lines(6));
    const Texture* texture = built.texture.get();
    ASSERT_NE(texture->id(), 0u);
    EXPECT_FALSE(texture->hasAlpha());

    const struct {
        GLenum name;
        GLint value;
    } parameters[] = {
        {GL_TEXTURE_MAG_FILTER, GL_LINEAR},       {GL_TEXTURE_MIN_FILTER, GL_LINEAR},
        {GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE},    {GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE},
        {GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE},
    };
    // The parameters are read from the cube-map target: linear filtering with no mipmap level in
    // the min filter, and clamping on all three axes.
    glBindTexture(GL_TEXTURE_CUBE_MAP, texture->id());
    for (const auto& p : parameters) {
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, p.name, &value);
        EXPECT_EQ(value, p.value) << std::hex << p.name;
    }

    CubeSampler sampler;
    for (const Face& face : FACES) {
        SCOPED_TRACE(face.file);
        // Each 24-bit face is stored as GL_RGB8.
        EXPECT_EQ(levelParameter(GL_TEXTURE_CUBE_MAP, face.target, texture->id(), GL_TEXTURE_INTERNAL_FORMAT), GL_RGB8);
        // A unit axis direction samples the centre of its face, away from the face's edges.
        const Rgba sampled = sampler.sample(texture->id(), face.direction);
        EXPECT_TRUE(near(sampled, face.colour)) << int(sampled.r) << "," << int(sampled.g) << "," << int(sampled.b);
    }
}

TEST_F(CubeMap, AMissingTopFaceLeavesPositiveYEmpty)
{
    for (int face = 0; face < 6; ++face) {
        // Face 2 is top.jpg, so only POSITIVE_Y is left without a file.
        if (face != 2) {
            writeFace(face);
        }
    }
    const Built built = build();
    EXPECT_EQ(built.output, lines(5));
    const Texture* texture = built.texture.get();
    for (const Face& face : FACES) {
        SCOPED_TRACE(face.file);
        const GLint width = levelParameter(GL_TEXTURE_CUBE_MAP, face.target, texture->id(), GL_TEXTURE_WIDTH);
        // A level-0 width of 0 means no image was uploaded for that face.
        EXPECT_EQ(width, face.target == GL_TEXTURE_CUBE_MAP_POSITIVE_Y ? 0 : FACE_SIZE);
    }
}

// Each face is uploaded with its own size and converted to the depth the flag asks for, so no
// upload reads past its face; from the first face the size test flags on, the flag stays set.
TEST_F(CubeMap, MixedFacesEachUploadTheirOwnPixels)
{
    // Face 1 is larger and face 3 smaller than the 32-pixel rest.
    const int sizes[6] = {FACE_SIZE, 64, FACE_SIZE, 16, FACE_SIZE, FACE_SIZE};
    // Faces 3 to 5 come back as RGBA8 even though 4 and 5 are 32-pixel RGB files like faces 0 and
    // 2, while the 64-pixel face 1 keeps RGB8; hasAlpha then reports the flag as set.
    const GLint formats[6] = {GL_RGB8, GL_RGB8, GL_RGB8, GL_RGBA8, GL_RGBA8, GL_RGBA8};
    const PixelColour grey = {100, 100, 100, 255};
    for (int face = 0; face < 6; ++face) {
        // Face 2 is an 8-bit grey file of level 100, which must read back as (100, 100, 100).
        writeFace(face, face == 2 ? greyBitmap(sizes[face], grey.r) : solidBitmap(sizes[face], 24, FACES[face].colour));
    }
    const Built built = build();
    EXPECT_EQ(built.output, lines(6));
    const Texture* texture = built.texture.get();
    EXPECT_TRUE(texture->hasAlpha());
    for (int face = 0; face < 6; ++face) {
        SCOPED_TRACE(FACES[face].file);
        const GLenum target = FACES[face].target;
        EXPECT_EQ(levelParameter(GL_TEXTURE_CUBE_MAP, target, texture->id(), GL_TEXTURE_WIDTH), sizes[face]);
        EXPECT_EQ(levelParameter(GL_TEXTURE_CUBE_MAP, target, texture->id(), GL_TEXTURE_INTERNAL_FORMAT), formats[face]);
        const PixelColour expected = face == 2 ? grey : FACES[face].colour;
        int wrong = 0;
        for (const Rgba& texel : texelsOf(GL_TEXTURE_CUBE_MAP, target, texture->id())) {
            // Every texel of the face is counted, and the RGBA faces must still read alpha 255, so
            // stray bytes anywhere in an upload show up as wrong texels.
            wrong += !near(texel, expected) || texel.a != 255;
        }
        EXPECT_EQ(wrong, 0);
    }
}

} // namespace
