// Sky boxes: six JPEG faces rendered from a sky, seamless where the faces meet.
#pragma once

#include <string>

#include "tools/assetgen/CubeFaces.h"
#include "tools/assetgen/Image.h"
#include "tools/assetgen/Sky.h"

constexpr int SKY_FACE_SIZE = 512;

// A face image as its file holds it (top row first); the show uploads the file's bottom row as
// the face's first row.
Image paintSkyFace(const Sky& sky, CubeFace face, int size);

// The six face files of a sky in the folder.
void writeSkyBox(const Sky& sky, const std::string& folder);

// skybox-day/ and skybox-night/ in the textures folder.
void writeSkyBoxes(const std::string& texturesFolder);
