// The terrain's four ground-layer images: the landscape loads them, and the geometry program binds
// them to units 0 to 3 in the order of GroundLayer.
#pragma once

enum GroundLayer { GROUND_DIRT, GROUND_GRASS, GROUND_ROCKS, GROUND_SNOW, GROUND_LAYER_COUNT };

constexpr const char* GROUND_LAYER_PATHS[GROUND_LAYER_COUNT] = {
    "../assets/textures/landscape/dirt.jpg",
    "../assets/textures/landscape/grass.jpg",
    "../assets/textures/landscape/rocks.jpg",
    "../assets/textures/landscape/snow.jpg",
};
