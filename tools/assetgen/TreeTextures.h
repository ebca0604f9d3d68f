// The tree's images: opaque bark and leaves cut out of a transparent background, both 32-bit.
#pragma once

#include <string>

#include "tools/assetgen/Image.h"

constexpr int TREE_TEXTURE_SIZE = 256;

// Seamless bark with its furrows along v; alpha 1 everywhere.
Image paintBark();
// Leaves scattered inside a transparent border, for cards that show the image once; alpha 1
// inside a leaf, 0 between leaves, soft over one pixel.
Image paintLeaves();

// bark.png and leaves.png in the given folder.
void writeTreeTextures(const std::string& treeFolder);
