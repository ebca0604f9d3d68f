// The G-buffer's attachments and formats as the driver reports them, and its failure line.
#include <gtest/gtest.h>

#include "renderer/targets/FramebufferStatus.h"
#include "renderer/targets/GBuffer.h"
#include "tests/gl/GlFixtures.h"
#include "tests/support/OutputCapture.h"

namespace {

// Binds the frame buffer only for the query, because attachment parameters are read from whatever
// is bound to GL_FRAMEBUFFER. Afterwards it binds 0 rather than the earlier binding, so a caller
// that had another frame buffer bound loses that binding.
GLint attachmentParameter(GLuint framebuffer, GLenum attachment, GLenum name)
{
    GLint value = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, name, &value);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return value;
}

// Binds the texture only for the query, then binds 0 on the active unit. This goes through the
// bound texture because glGetTexParameteriv has no form that takes a texture name.
GLint textureParameter(GLuint texture, GLenum name)
{
    GLint value = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    glBindTexture(GL_TEXTURE_2D, 0);
    return value;
}

} // namespace

TEST(GBufferTest, ThreeColourTexturesAndADepthRenderbufferOf1920By1080)
{
    // Makes unit 0 active, so the GL_TEXTURE_BINDING_2D query below reads unit 0's binding.
    glActiveTexture(GL_TEXTURE0);
    OutputCapture output;
    GBuffer gBuffer(3);
    EXPECT_EQ(output.finish(), "") << "a complete frame buffer prints nothing";

    // The constructor must leave frame buffer 0 and texture 0 bound. These checks come before any
    // levelParameter call, because levelParameter leaves the texture it queries bound.
    GLint binding = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &binding);
    EXPECT_EQ(binding, 0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
    EXPECT_EQ(binding, 0);

    const std::vector<GLuint> textures = gBuffer.textures();
    ASSERT_EQ(textures.size(), 3u);
    // One row per colour attachment, in attachment order.
    struct Expected {
        GLint internalFormat;
        GLint redBits;
        GLint componentType;
        GLint alphaBits;
    };
    // Diffuse 8 bits per channel; normal and position 32-bit float RGB.
    const Expected expected[] = {
        {GL_RGBA, 8, GL_UNSIGNED_NORMALIZED, 8},
        {GL_RGB32F, 32, GL_FLOAT, 0},
        {GL_RGB32F, 32, GL_FLOAT, 0},
    };
    // Attachment k must hold textures()[k], so the order textures() returns is the attachment
    // order.
    for (int k = 0; k < 3; ++k) {
        const GLuint texture = textures[static_cast<std::size_t>(k)];
        EXPECT_EQ(attachmentParameter(gBuffer.framebuffer(), GL_COLOR_ATTACHMENT0 + k,
                      GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME),
            static_cast<GLint>(texture));
        EXPECT_EQ(levelParameter(GL_TEXTURE_2D, GL_TEXTURE_2D, texture, GL_TEXTURE_INTERNAL_FORMAT),
            expected[k].internalFormat) << k;
        EXPECT_EQ(levelParameter(GL_TEXTURE_2D, GL_TEXTURE_2D, texture, GL_TEXTURE_WIDTH), 1920);
        EXPECT_EQ(levelParameter(GL_TEXTURE_2D, GL_TEXTURE_2D, texture, GL_TEXTURE_HEIGHT), 1080);
        EXPECT_EQ(levelParameter(GL_TEXTURE_2D, GL_TEXTURE_2D, texture, GL_TEXTURE_RED_SIZE), expected[k].redBits);
        EXPECT_EQ(levelParameter(GL_TEXTURE_2D, GL_TEXTURE_2D, texture, GL_TEXTURE_RED_TYPE),
            expected[k].componentType) << k;
        EXPECT_EQ(levelParameter(GL_TEXTURE_2D, GL_TEXTURE_2D, texture, GL_TEXTURE_ALPHA_SIZE), expected[k].alphaBits);
        EXPECT_EQ(textureParameter(texture, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
        EXPECT_EQ(textureParameter(texture, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
        EXPECT_EQ(textureParameter(texture, GL_TEXTURE_WRAP_S), GL_REPEAT) << "wrap modes keep their defaults";
    }
    // With a count of 3, nothing is attached past attachment 2.
    EXPECT_EQ(attachmentParameter(gBuffer.framebuffer(), GL_COLOR_ATTACHMENT3, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE),
        GL_NONE);

    EXPECT_EQ(attachmentParameter(gBuffer.framebuffer(), GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE),
        GL_RENDERBUFFER);
    EXPECT_EQ(attachmentParameter(gBuffer.framebuffer(), GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE), 24);
    GLint depthName = attachmentParameter(gBuffer.framebuffer(), GL_DEPTH_ATTACHMENT,
        GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME);
    GLint value = 0;
    // Renderbuffer parameters are read from the bound renderbuffer. The binding is cleared again
    // at the end.
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(depthName));
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_INTERNAL_FORMAT, &value);
    EXPECT_EQ(value, GL_DEPTH_COMPONENT24);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &value);
    EXPECT_EQ(value, 1920);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &value);
    EXPECT_EQ(value, 1080);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);

    // The constructor selects no draw buffers: a new frame buffer draws to attachment 0 only.
    glBindFramebuffer(GL_FRAMEBUFFER, gBuffer.framebuffer());
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    GLint drawBuffer = 0;
    // A new frame buffer's draw buffer 1 is GL_NONE. Until draw buffers are set on this frame
    // buffer, fragment outputs 1 and 2 are dropped.
    glGetIntegerv(GL_DRAW_BUFFER1, &drawBuffer);
    EXPECT_EQ(drawBuffer, GL_NONE);
    glGetIntegerv(GL_DRAW_BUFFER0, &drawBuffer);
    EXPECT_EQ(drawBuffer, GL_COLOR_ATTACHMENT0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// textures() returns a vector by value. Overwriting or growing the copy leaves the buffer's own
// list unchanged, and two calls give the same names in the same order.
TEST(GBufferTest, TexturesAreACopyInAttachmentOrder)
{
    GBuffer gBuffer(3);
    std::vector<GLuint> copy = gBuffer.textures();
    copy[0] = 0;
    copy.push_back(99);
    const std::vector<GLuint> again = gBuffer.textures();
    ASSERT_EQ(again.size(), 3u);
    EXPECT_NE(again[0], 0u);
    EXPECT_EQ(again, gBuffer.textures());
}

// With 1, exactly one texture exists and it sits on attachment 0. With 4, four names come back,
// yet attachment 3 stays empty while attachment 2 holds the third name.
TEST(GBufferTest, CountsOtherThanThreeNeitherReadPastTheListNorAttachExtras)
{
    GBuffer one(1);
    ASSERT_EQ(one.textures().size(), 1u);
    EXPECT_EQ(attachmentParameter(one.framebuffer(), GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME),
        static_cast<GLint>(one.textures()[0]));
    EXPECT_EQ(attachmentParameter(one.framebuffer(), GL_COLOR_ATTACHMENT1, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE),
        GL_NONE);

    GBuffer four(4);
    ASSERT_EQ(four.textures().size(), 4u);
    EXPECT_EQ(attachmentParameter(four.framebuffer(), GL_COLOR_ATTACHMENT3, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE),
        GL_NONE);
    EXPECT_EQ(attachmentParameter(four.framebuffer(), GL_COLOR_ATTACHMENT2, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME),
        static_cast<GLint>(four.textures()[2]));
}

// llvmpipe accepts every G-buffer format, so the refusal is fed to the report directly.
TEST(FramebufferStatusTest, OnlyAnIncompleteStatusIsReportedWithItsNumber)
{
    // Each status is paired with the exact text it must print. The number is the enum's decimal
    // value, and 0 is reported like any other incomplete status.
    struct Case {
        GLenum status;
        const char* line;
    };
    const Case cases[] = {
        {GL_FRAMEBUFFER_UNSUPPORTED, "Frame buffer cannot be generated! Status: 36061\n"},
        {GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT, "Frame buffer cannot be generated! Status: 36054\n"},
        {0, "Frame buffer cannot be generated! Status: 0\n"},
        {GL_FRAMEBUFFER_COMPLETE, ""},
    };
    // Each case gets a fresh capture, so each expected line is compared on its own.
    for (const Case& c : cases) {
        OutputCapture output;
        reportFramebufferStatus(c.status);
        EXPECT_EQ(output.finish(), c.line);
    }
}
