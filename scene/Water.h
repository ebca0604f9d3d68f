// The water surface: an effect quad in the water mode, rippled by a noise image and animated by
// a day time that advances with the tick clock.
#pragma once

#include "platform/gl/GlLoader.h"
#include "renderer/drawables/Effect.h"

class Texture;
class ViewBroadcaster;

class Water : public Effect {
public:
    explicit Water(ViewBroadcaster* broadcaster);

    void draw() override;
    // GL name of the noise image; 0 when it did not load.
    GLuint noiseTexture() const;
    // GL name of the noise's red channel with each texel's right and upper neighbours beside it,
    // made from the noise image at construction: the program reads the ripples from it. 0 when
    // the noise did not load.
    GLuint noiseNeighbours() const { return noiseNeighbours_; }

private:
    // Owned by the texture cache.
    Texture* noise_ = nullptr;
    GLuint noiseNeighbours_ = 0;
};
