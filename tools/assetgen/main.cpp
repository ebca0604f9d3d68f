// Writes every runtime asset under the folder given on the command line.
#include <cstdio>
#include <exception>
#include <string>

#include "tools/assetgen/FontPage.h"
#include "tools/assetgen/GroundTextures.h"
#include "tools/assetgen/Music.h"
#include "tools/assetgen/SkyBox.h"
#include "tools/assetgen/TreeModel.h"
#include "tools/assetgen/TreeTextures.h"
#include "tools/assetgen/WaterNoise.h"

int main(int argc, char** argv)
{
    // A wrong argument count exits with 2, which sets it apart from a writer's failure (exit 1).
    if (argc != 2) {
        std::fprintf(stderr, "usage: assetgen ASSETS_FOLDER\n");
        return 2;
    }
    // The trailing slash is needed because the writers append file names directly, as in
    // treeFolder + "bark.png".
    const std::string assets = std::string(argv[1]) + "/";
    const std::string textures = assets + "textures/";
    // The first std::exception from a writer skips every writer after it, so the meshes, written
    // last, are missing after any earlier failure.
    try {
        writeGroundTextures(textures + "landscape/");
        writeWaterNoise(textures + "water/");
        writeSkyBoxes(textures);
        writeTreeTextures(textures + "tree/");
        writeFontPage(textures + "font/");
        writeMusic(assets + "audio/");
        writeTreeModels(assets + "meshes/");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "assetgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
