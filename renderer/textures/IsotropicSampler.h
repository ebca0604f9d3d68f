// A sampler object with the 2D textures' wrap and filters but no anisotropy, for look-ups that
// do not need the anisotropic filter: explicit-level ones (textureLod) and the forward pass's
// cut-out. Bound over a unit, it replaces the texture's own sampling state there. On llvmpipe a
// texture's anisotropy alone keeps even explicit-level look-ups off the fast 8-bit filtering
// path, at about twice the cost for nearly the same picture.
// Like the programs, the sampler object lives until the process ends.
#pragma once

#include "platform/gl/GlLoader.h"

class IsotropicSampler {
public:
    IsotropicSampler();
    IsotropicSampler(const IsotropicSampler&) = delete;
    IsotropicSampler& operator=(const IsotropicSampler&) = delete;

    void bind(GLint unit) const;
    // The unit samples by its texture's own state again.
    static void unbind(GLint unit);

private:
    GLuint sampler_ = 0;
};
