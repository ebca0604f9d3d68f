/*
 * Runs the asset-generating program named by ASSETGEN_PROGRAM into folders under a fresh temporary
 * directory and checks what it writes. One test runs it twice into sibling folders and compares
 * the two trees file by file, byte for byte. The other loads each listed image with FreeImage to
 * check its bit depth and square size, checks that two further files exist, and bounds the total
 * size of the tree. generate records a failed exit status only as a non-fatal expectation, so each
 * test goes on and fails on what is missing.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include <FreeImage.h>
#include <gtest/gtest.h>

#include "tests/support/TempDirectory.h"

namespace fs = std::filesystem;

namespace {

// Every file of a tree by its path relative to the tree, with its bytes.
std::map<std::string, std::string> readTree(const std::string& root)
{
    std::map<std::string, std::string> files;
    // Directories are walked into but skipped as entries, so only regular files become keys.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            // Keys are relative to the root, so two trees written to different folders compare by
            // the same keys.
            files[fs::relative(entry.path(), root).string()] =
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    return files;
}

// The output folder is passed as the program's only argument, and its path is returned whether or
// not the run succeeded.
std::string generate(const TempDirectory& folder, const std::string& name)
{
    const std::string assets = folder.path() + "/" + name;
    const std::string command = std::string(ASSETGEN_PROGRAM) + " " + assets;
    // EXPECT rather than ASSERT, since gtest's ASSERT macros can only be used in functions
    // returning void; a non-zero result covers both a failing exit and a failure to run the
    // command.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return assets;
}

TEST(AssetGeneratorTest, TwoRunsWriteTheSameBytes)
{
    TempDirectory folder;
    const auto first = readTree(generate(folder, "first"));
    const auto second = readTree(generate(folder, "second"));
    // Without this, two empty trees would pass the comparison below.
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [path, bytes] : first) {
        // Equal sizes plus every path of the first being in the second means both trees hold
        // exactly the same paths.
        ASSERT_EQ(second.count(path), 1u) << path;
        // Comparing with == under EXPECT_TRUE keeps a mismatch from printing both files' contents.
        EXPECT_TRUE(second.at(path) == bytes) << path << " differs between runs";
    }
}

// Expected bits per pixel and side length; size is checked against both width and height.
struct ImageFile {
    const char* path;
    unsigned bitsPerPixel;
    unsigned size;
};

TEST(AssetGeneratorTest, WritesEveryImageWithItsDepthAndSizeAndStaysSmall)
{
    TempDirectory folder;
    const std::string assets = generate(folder, "assets");
    const ImageFile images[] = {
        {"textures/landscape/dirt.jpg", 24, 512},
        {"textures/landscape/grass.jpg", 24, 512},
        {"textures/landscape/rocks.jpg", 24, 512},
        {"textures/landscape/snow.jpg", 24, 512},
        {"textures/landscape/Rock_6_d.png", 24, 512},
        {"textures/water/noise.png", 24, 256},
        {"textures/tree/bark.png", 32, 256},
        {"textures/tree/leaves.png", 32, 256},
        {"textures/font/ubuntu_mono_regular_0.png", 32, 256},
        {"textures/skybox-day/front.jpg", 24, 512},
        {"textures/skybox-day/back.jpg", 24, 512},
        {"textures/skybox-day/top.jpg", 24, 512},
        {"textures/skybox-day/bottom.jpg", 24, 512},
        {"textures/skybox-day/right.jpg", 24, 512},
        {"textures/skybox-day/left.jpg", 24, 512},
        {"textures/skybox-night/front.jpg", 24, 512},
        {"textures/skybox-night/back.jpg", 24, 512},
        {"textures/skybox-night/top.jpg", 24, 512},
        {"textures/skybox-night/bottom.jpg", 24, 512},
        {"textures/skybox-night/right.jpg", 24, 512},
        {"textures/skybox-night/left.jpg", 24, 512},
    };
    for (const ImageFile& image : images) {
        const std::string path = assets + "/" + image.path;
        // The format is taken from the file's own signature rather than from its extension.
        FIBITMAP* bitmap = FreeImage_Load(FreeImage_GetFileType(path.c_str(), 0), path.c_str(), 0);
        // Stops the test at the first image that fails to load, so the queries below never get a
        // null bitmap.
        ASSERT_NE(bitmap, nullptr) << image.path;
        EXPECT_EQ(FreeImage_GetBPP(bitmap), image.bitsPerPixel) << image.path;
        EXPECT_EQ(FreeImage_GetWidth(bitmap), image.size) << image.path;
        EXPECT_EQ(FreeImage_GetHeight(bitmap), image.size) << image.path;
        FreeImage_Unload(bitmap);
    }
    EXPECT_TRUE(fs::is_regular_file(assets + "/textures/font/ubuntu_mono_regular.fnt"));
    EXPECT_TRUE(fs::is_regular_file(assets + "/audio/BeachTheme.mp3"));

    std::uintmax_t total = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(assets)) {
        if (entry.is_regular_file()) {
            total += entry.file_size();
        }
    }
    // The whole tree must stay under 20 MiB, that is 20971520 bytes.
    EXPECT_LT(total, 20u * 1024u * 1024u);
}

}
