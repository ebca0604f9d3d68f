#include <string>

#include <gtest/gtest.h>

#include "platform/gl/GlLoader.h"

// This process has no context: the loader's failure path, which start-up goes on through.
TEST(GlLoaderTest, WithoutAContextTheLoaderFailsAndTheVersionTextsAreEmpty)
{
    EXPECT_NE(initGlLoader(), 0);
    for (GLenum name : {GL_VERSION, GL_SHADING_LANGUAGE_VERSION, GL_VENDOR}) {
        const char* text = glText(name);
        ASSERT_NE(text, nullptr) << name;
        EXPECT_EQ(std::string(text), "") << name;
    }
}
