#include "tests/gl/MipmapMessage.h"

#include <fstream>

#include <gtest/gtest.h>

// The report carries the line it stands on in the texture source, so find that line there.
std::string mipmapMessage()
{
    const std::string relative = "model/src/texture/Texture.cpp";
    std::ifstream source(std::string(SABLEWICK_SOURCE_DIR) + "/" + relative);
    const std::string text = "Something involving mipmaps generated an error, and we are going to ignore it.";
    std::string line;
    for (int number = 1; std::getline(source, line); ++number) {
        if (line.find(text) != std::string::npos) {
            return relative + ":" + std::to_string(number) + " _decodeTexture(): " + text + "\n";
        }
    }
    ADD_FAILURE() << "no mipmap report in " << relative;
    return {};
}
