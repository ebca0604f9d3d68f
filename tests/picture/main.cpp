// The picture tests run from the staged program's folder, where the scene's relative paths hold.
#include <cstdio>
#include <unistd.h>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (chdir(SABLEWICK_STAGE_DIR "/bin") != 0) {
        std::perror("cannot enter " SABLEWICK_STAGE_DIR "/bin");
        return 1;
    }
    return RUN_ALL_TESTS();
}
