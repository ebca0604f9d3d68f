/*
 * Registers GlEnvironment once for the whole run, then runs every test.
 */
#include <gtest/gtest.h>

#include "tests/support/GlContext.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new GlEnvironment);
    return RUN_ALL_TESTS();
}
