// The ground of the show and the trees on it: the noise terrain model, the instanced tree model
// and the ground textures its program samples.
#pragma once

#include <vector>

class Model;

Model* makeTerrain();
Model* makeTrees();
// Appends the terrain, then the trees, and loads the four ground textures.
void addLandscape(std::vector<Model*>& models);
