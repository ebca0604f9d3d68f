/*
 * Loads the noise image through the shared texture cache and derives the neighbour texture from
 * it. It also registers a tick listener that advances the effect's day time, and draw passes that
 * time in seconds to the shader.
 */
#include "scene/Water.h"

#include "app/MasterClock.h"
#include "model/src/texture/TextureManager.h"
#include "renderer/textures/NeighbourTexture.h"

namespace {

const char* const NOISE_PATH = "../assets/textures/water/noise.png";

} // namespace

Water::Water(ViewBroadcaster* broadcaster) : Effect(broadcaster, "waterShader", EFFECT_MODE_WATER)
{
    TextureManager* textures = TextureManager::instance();
    textures->load(NOISE_PATH);
    noise_ = textures->get(NOISE_PATH);
    noiseNeighbours_ = makeNeighbourTexture(noiseTexture());
    // The listener holds this on the clock's list, so the Water must not be freed while the clock
    // can still call it.
    MasterClock::instance()->addTickListener([this](int ms) { advanceDayTime(ms); });
}

void Water::draw()
{
    shader().draw(*this, dayTimeSeconds(dayTime()));
}

GLuint Water::noiseTexture() const
{
    return noise_ != nullptr ? noise_->id() : 0;
}
