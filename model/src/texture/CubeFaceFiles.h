// The six face files of a sky-box folder, in the order of the cube-map targets, +X first.
#pragma once

constexpr int CUBE_FACE_COUNT = 6;
constexpr const char* CUBE_FACE_FILE_NAMES[CUBE_FACE_COUNT] = {
    "front.jpg", "back.jpg", "top.jpg", "bottom.jpg", "right.jpg", "left.jpg",
};
