// Renders skies onto the faces of a cube map.
#include "tools/assetgen/SkyBox.h"

#include "tools/assetgen/DaySky.h"
#include "tools/assetgen/ImageFile.h"
#include "tools/assetgen/NightSky.h"

Image paintSkyFace(const Sky& sky, CubeFace face, int size)
{
    Image image(size, size);
    // v runs down the file, t up from its bottom row, the first one uploaded.
    image.paint([&](float u, float v) { return sky.colour(cubeFaceDirection(face, u, 1.0f - v)); });
    return image;
}

void writeSkyBox(const Sky& sky, const std::string& folder)
{
    for (const CubeFaceFile& file : CUBE_FACE_FILES) {
        writeJpeg(paintSkyFace(sky, file.face, SKY_FACE_SIZE), folder + "/" + file.fileName);
    }
}

void writeSkyBoxes(const std::string& texturesFolder)
{
    writeSkyBox(DaySky(), texturesFolder + "skybox-day");
    writeSkyBox(NightSky(), texturesFolder + "skybox-night");
}
