// The shadow render targets: a 2D depth map and the layered depth or colour cube with its six
// face matrices.
#include <gtest/gtest.h>

#include "renderer/targets/CubeShadowMap.h"
#include "renderer/targets/ShadowMap.h"
#include "tests/gl/GlFixtures.h"
#include "tests/gl/GlReadback.h"
#include "tests/support/OutputCapture.h"

namespace {

// Binds the framebuffer only to query one attachment property, then binds framebuffer 0 again
// rather than whatever was bound before the call.
GLint attachmentParameter(GLuint framebuffer, GLenum attachment, GLenum name)
{
    GLint value = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, name, &value);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return value;
}

// Reads one texture parameter through a bind on the given target, then leaves texture 0 bound on
// that target.
GLint textureParameter(GLenum target, GLuint texture, GLenum name)
{
    GLint value = 0;
    glBindTexture(target, texture);
    glGetTexParameteriv(target, name, &value);
    glBindTexture(target, 0);
    return value;
}

// GL_DRAW_BUFFER and GL_READ_BUFFER belong to the bound framebuffer, so the framebuffer must be
// bound for the query to describe it and not the window.
GLint boundIn(GLuint framebuffer, GLenum name)
{
    GLint value = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGetIntegerv(name, &value);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return value;
}

// Only the model translation places the light; view and normal stay as a new TransformBlock leaves
// them.
TransformBlock blockAt(float x, float y, float z, const Matrix& projection)
{
    TransformBlock block;
    block.setModel(Matrix::translation(x, y, z));
    block.setProjection(projection);
    return block;
}

// Each component must match within 1e-6 and w must stay exactly 1, so callers pass a projection
// that leaves w at 1; the face number goes into each failure message.
void expectPoint(const Vector4& v, float x, float y, float z, const char* what, int face)
{
    EXPECT_NEAR(v.x(), x, 1e-6f) << what << " face " << face;
    EXPECT_NEAR(v.y(), y, 1e-6f) << what << " face " << face;
    EXPECT_NEAR(v.z(), z, 1e-6f) << what << " face " << face;
    EXPECT_NEAR(v.w(), 1.0f, 1e-6f) << what << " face " << face;
}

} // namespace

TEST(ShadowMapTest, DepthTextureOnTheDepthAttachmentWithNoColour)
{
    // The constructor must print nothing for a valid size.
    OutputCapture output;
    ShadowMap map(64, 32);
    EXPECT_EQ(output.finish(), "");
    EXPECT_EQ(map.width(), 64);
    EXPECT_EQ(map.height(), 32);

    const GLuint texture = map.texture();
    // The depth texture has a 32-bit depth internal format and the 64 x 32 size passed to the
    // constructor.
    EXPECT_EQ(levelParameter(GL_TEXTURE_2D, GL_TEXTURE_2D, texture, GL_TEXTURE_INTERNAL_FORMAT), GL_DEPTH_COMPONENT32);
    EXPECT_EQ(levelParameter(GL_TEXTURE_2D, GL_TEXTURE_2D, texture, GL_TEXTURE_WIDTH), 64);
    EXPECT_EQ(levelParameter(GL_TEXTURE_2D, GL_TEXTURE_2D, texture, GL_TEXTURE_HEIGHT), 32);
    EXPECT_EQ(textureParameter(GL_TEXTURE_2D, texture, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(textureParameter(GL_TEXTURE_2D, texture, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    // Samplers read the stored depth itself: no comparison, default wrap.
    EXPECT_EQ(textureParameter(GL_TEXTURE_2D, texture, GL_TEXTURE_COMPARE_MODE), GL_NONE);
    // Only the S wrap is checked against GL's default repeat.
    EXPECT_EQ(textureParameter(GL_TEXTURE_2D, texture, GL_TEXTURE_WRAP_S), GL_REPEAT);

    // The depth texture is the depth attachment, and nothing is attached at colour attachment 0.
    EXPECT_EQ(attachmentParameter(map.framebuffer(), GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME),
        static_cast<GLint>(texture));
    EXPECT_EQ(attachmentParameter(map.framebuffer(), GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE),
        GL_NONE);
    // With no colour attachment, both the draw buffer and the read buffer must be GL_NONE on this
    // framebuffer.
    EXPECT_EQ(boundIn(map.framebuffer(), GL_DRAW_BUFFER), GL_NONE);
    EXPECT_EQ(boundIn(map.framebuffer(), GL_READ_BUFFER), GL_NONE);
    // The helpers above bind framebuffer 0 again on return; after them, framebuffer 0 and no 2D
    // texture are expected to be bound.
    EXPECT_EQ(GlBindings::current().framebuffer, 0);
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
}

// A zero-sized depth image cannot be attached: the driver reports the attachment incomplete.
TEST(ShadowMapTest, IncompleteFrameBufferIsReportedOnceAndTheMapKeepsItsNames)
{
    // A 0 x 0 map must print exactly one failure line, yet keep nonzero texture and framebuffer
    // names and the requested width.
    OutputCapture output;
    ShadowMap map(0, 0);
    EXPECT_EQ(output.finish(), "Frame buffer cannot be generated! Status: 36054\n");
    EXPECT_NE(map.texture(), 0u);
    EXPECT_NE(map.framebuffer(), 0u);
    EXPECT_EQ(map.width(), 0);
    EXPECT_EQ(GlBindings::current().framebuffer, 0);
    // Clears GL errors raised by the zero-sized setup, so a later glGetError check in the process
    // does not report them.
    drainGlErrors();
}

TEST(CubeShadowMapTest, DepthCubeIsOneLayeredDepthAttachment)
{
    // The third argument selects a depth cube; no face matrices exist until bind computes them.
    CubeShadowMap cube(16, 16, true);
    EXPECT_TRUE(cube.faceMatrices().empty());
    const GLuint texture = cube.texture();
    for (int face = 0; face < 6; ++face) {
        // The cube face targets are consecutive in GL: +X, -X, +Y, -Y, +Z, -Z for face 0 to 5.
        const GLenum target = GL_TEXTURE_CUBE_MAP_POSITIVE_X + face;
        EXPECT_EQ(levelParameter(GL_TEXTURE_CUBE_MAP, target, texture, GL_TEXTURE_WIDTH), 16);
        // Any nonzero depth size passes, so the test fixes no particular depth precision.
        EXPECT_EQ(levelParameter(GL_TEXTURE_CUBE_MAP, target, texture, GL_TEXTURE_DEPTH_SIZE) > 0, true) << face;
    }
    for (const GLenum name : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER}) {
        EXPECT_EQ(textureParameter(GL_TEXTURE_CUBE_MAP, texture, name), GL_NEAREST);
    }
    for (const GLenum name : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R}) {
        EXPECT_EQ(textureParameter(GL_TEXTURE_CUBE_MAP, texture, name), GL_CLAMP_TO_EDGE);
    }
    EXPECT_EQ(attachmentParameter(cube.framebuffer(), GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME),
        static_cast<GLint>(texture));
    // A layered attachment puts all six faces on the framebuffer at once, so one draw can reach
    // any face by layer.
    EXPECT_EQ(attachmentParameter(cube.framebuffer(), GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_LAYERED), GL_TRUE);
    EXPECT_EQ(attachmentParameter(cube.framebuffer(), GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE),
        GL_NONE);
    // Only the read buffer is checked here; the draw buffer is checked after bind.
    EXPECT_EQ(boundIn(cube.framebuffer(), GL_READ_BUFFER), GL_NONE);
    EXPECT_EQ(GlBindings::current().framebuffer, 0);
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_CUBE_MAP, &bound);
    EXPECT_EQ(bound, 0);
}

TEST(CubeShadowMapTest, DepthBindClearsDepthOnlyAndUnbindRestoresTheWindowViewport)
{
    CubeShadowMap cube(8, 8, true);
    // Filling every texel with 0.25 first means the 1.0 read after bind can only come from bind's
    // own clear.
    clearDepthTo(cube.framebuffer(), 8, 8, 0.25f);
    // The unsized depth format is fixed point: 0.25 comes back within its step.
    ASSERT_NEAR(depthTexels(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z, cube.texture())[0], 0.25f, 1e-6f);

    // A depth clear writes nothing while the depth mask is off, so the mask is turned on and the
    // clear value set to 1.0 before bind.
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    // Bind must make the cube's framebuffer current, set an 8 x 8 viewport, use no draw buffer and
    // clear the depth of all six faces.
    cube.bind(blockAt(0, 0, 0, Matrix()));
    GlBindings bound = GlBindings::current();
    EXPECT_EQ(bound.framebuffer, static_cast<GLint>(cube.framebuffer()));
    EXPECT_EQ(bound.viewport[2], 8);
    EXPECT_EQ(bound.viewport[3], 8);
    GLint drawBuffer = -1;
    glGetIntegerv(GL_DRAW_BUFFER0, &drawBuffer);
    EXPECT_EQ(drawBuffer, GL_NONE);
    for (int face = 0; face < 6; ++face) {
        for (const float depth : depthTexels(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, cube.texture())) {
            // Exact 1.0 on every texel of all six faces; the first mismatch stops the test.
            ASSERT_EQ(depth, 1.0f) << face;
        }
    }

    // Unbind returns to framebuffer 0 with a 1920 x 1080 viewport.
    cube.unbind();
    bound = GlBindings::current();
    EXPECT_EQ(bound.framebuffer, 0);
    // The test window is 64 x 64: the viewport is the show's fixed size, not the window's.
    EXPECT_EQ(bound.viewport[0], 0);
    EXPECT_EQ(bound.viewport[1], 0);
    EXPECT_EQ(bound.viewport[2], 1920);
    EXPECT_EQ(bound.viewport[3], 1080);
}

TEST(CubeShadowMapTest, ColourCubeClearsColourOnEveryFace)
{
    // The third argument false gives a colour cube: a layered RGBA colour attachment instead of a
    // depth one.
    CubeShadowMap cube(4, 4, false);
    EXPECT_EQ(attachmentParameter(cube.framebuffer(), GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME),
        static_cast<GLint>(cube.texture()));
    EXPECT_EQ(attachmentParameter(cube.framebuffer(), GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_LAYERED), GL_TRUE);
    EXPECT_EQ(levelParameter(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_CUBE_MAP_POSITIVE_Y, cube.texture(),
                  GL_TEXTURE_INTERNAL_FORMAT),
        GL_RGBA);

    // Fills every face white, then resets the clear colour to zero, so texels read 0 only if bind
    // cleared all six faces.
    glBindFramebuffer(GL_FRAMEBUFFER, cube.framebuffer());
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0, 0, 0, 0);
    cube.bind(blockAt(0, 0, 0, Matrix()));
    GLint drawBuffer = -1;
    glGetIntegerv(GL_DRAW_BUFFER0, &drawBuffer);
    // The colour cube draws into colour attachment 0, unlike the depth cube's GL_NONE.
    EXPECT_EQ(drawBuffer, GL_COLOR_ATTACHMENT0);
    for (int face = 0; face < 6; ++face) {
        for (const Rgba& texel : texelsOf(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, cube.texture())) {
            // Only red and alpha are checked; after the white fill a skipped clear leaves both
            // non-zero.
            ASSERT_EQ(texel.r, 0) << face;
            ASSERT_EQ(texel.a, 0) << face;
        }
    }
    cube.unbind();
}

// Each face maps the light plus its look direction to straight ahead and the light plus its up
// direction to straight up.
TEST(CubeShadowMapTest, FaceMatricesLookAlongTheirAxesWithOpenGlsUpDirections)
{
    // Look and up directions per face, in the +X, -X, +Y, -Y, +Z, -Z face order.
    struct Face {
        float look[3];
        float up[3];
    };
    // The X and Z faces use -Y as up; +Y uses +Z and -Y uses -Z, as the existing comment above the
    // test gives.
    const Face faces[6] = {
        {{1, 0, 0}, {0, -1, 0}},
        {{-1, 0, 0}, {0, -1, 0}},
        {{0, 1, 0}, {0, 0, 1}},
        {{0, -1, 0}, {0, 0, -1}},
        {{0, 0, 1}, {0, -1, 0}},
        {{0, 0, -1}, {0, -1, 0}},
    };
    // The light sits at (2, 3, 4) with a Matrix() projection.
    CubeShadowMap cube(4, 4, true);
    TransformBlock block = blockAt(2, 3, 4, Matrix());
    // Only the model's translation and the projection count.
    block.setView(Matrix::rotationY(33).multiply(Matrix::translation(9, 9, 9)));
    // A rotated, translated view and a scaled normal matrix must leave the six face matrices
    // unchanged.
    block.setNormal(Matrix::uniformScale(7));
    cube.bind(block);
    cube.unbind();
    // The six matrices stay readable after unbind.
    ASSERT_EQ(cube.faceMatrices().size(), 6u);
    for (int i = 0; i < 6; ++i) {
        const Matrix& m = cube.faceMatrices()[static_cast<std::size_t>(i)];
        const Face& f = faces[i];
        // Face 0 example: (3, 3, 4), one unit along +X from the light, must map to (0, 0, -1), (2,
        // 2, 4) to (0, 1, 0) and the light itself to the origin.
        expectPoint(m.transform(Vector4(2 + f.look[0], 3 + f.look[1], 4 + f.look[2], 1)), 0, 0, -1, "look", i);
        expectPoint(m.transform(Vector4(2 + f.up[0], 3 + f.up[1], 4 + f.up[2], 1)), 0, 1, 0, "up", i);
        expectPoint(m.transform(Vector4(2, 3, 4, 1)), 0, 0, 0, "light", i);
    }
}

TEST(CubeShadowMapTest, TwoBindsLeaveTheSixMatricesOfTheSecond)
{
    CubeShadowMap cube(4, 4, true);
    const Matrix projection = Matrix::perspective(10, 1, 1, 100);
    // A second bind must replace the matrices, not add six more.
    cube.bind(blockAt(2, 3, 4, projection));
    cube.bind(blockAt(-6.5215116f, 0.68f, 2.2776842f, projection));
    cube.unbind();
    ASSERT_EQ(cube.faceMatrices().size(), 6u);

    CubeShadowMap fresh(4, 4, true);
    fresh.bind(blockAt(-6.5215116f, 0.68f, 2.2776842f, projection));
    fresh.unbind();
    for (std::size_t i = 0; i < 6; ++i) {
        const Matrix& a = cube.faceMatrices()[i];
        const Matrix& b = fresh.faceMatrices()[i];
        // Exact float comparison: the second bind's matrices must match a fresh cube bound once,
        // so nothing from the first bind remains in them.
        EXPECT_EQ(std::vector<float>(a.data(), a.data() + 16), std::vector<float>(b.data(), b.data() + 16)) << i;
    }
    // The projection is used as the block holds it: a point 5 units along +X, 0.2 off axis,
    // lands inside face 0 near its centre.
    const Vector4 clip = cube.faceMatrices()[0].transform(Vector4(-6.5215116f + 5, 0.68f + 0.2f, 2.2776842f, 1));
    // Positive w puts the point in front of the face; |y / w| below 1 puts it inside the vertical
    // clip range.
    EXPECT_GT(clip.w(), 0.0f);
    EXPECT_LT(std::abs(clip.y() / clip.w()), 1.0f);
}
