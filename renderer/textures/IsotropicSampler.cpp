/*
 * Owns one sampler object with repeating wrap and trilinear filtering. bind places it over a unit,
 * and the static unbind removes whatever sampler that unit holds.
 */
#include "renderer/textures/IsotropicSampler.h"

IsotropicSampler::IsotropicSampler()
{
    glGenSamplers(1, &sampler_);
    // The state every 2D texture is given, with the default anisotropy of 1.
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
}

// The unit is a plain index such as 1, not GL_TEXTURE0 plus the index.
void IsotropicSampler::bind(GLint unit) const
{
    glBindSampler(static_cast<GLuint>(unit), sampler_);
}

void IsotropicSampler::unbind(GLint unit)
{
    glBindSampler(static_cast<GLuint>(unit), 0);
}
