// Upload of the lighting quad's inputs to one of its programs.
#include "renderer/programs/DeferredInputs.h"

#include <iterator>

#include "renderer/programs/MatrixUniforms.h"
#include "renderer/textures/TextureUnits.h"

namespace {

// Pairs a sampler uniform's name with the texture unit that bindTextures in DeferredShader fills.
struct Sampler {
    const char* name;
    GLint unit;
};

// Entry i gives both the name looked up into samplerLocations_[i] and the unit later uploaded
// there, so the two must stay in step.
constexpr Sampler SAMPLERS[] = {
    {"diffuseTexture", DeferredUnits::DIFFUSE},
    {"normalTexture", DeferredUnits::NORMAL},
    {"positionTexture", DeferredUnits::POSITION},
    {"cameraDepthTexture", DeferredUnits::CAMERA_DEPTH},
    {"mapDepthTexture", DeferredUnits::MAP_DEPTH},
    {"depthMap", DeferredUnits::POINT_DEPTH},
    {"skyboxDayTexture", DeferredUnits::SKYBOX_DAY},
    {"skyboxNightTexture", DeferredUnits::SKYBOX_NIGHT},
    {"ssaoTexture", DeferredUnits::SSAO},
};

} // namespace

DeferredInputs::DeferredInputs(GLuint program) : lighting_(program)
{
    // The table and the location array must have the same length, so that indexing by i stays
    // within both.
    static_assert(std::size(SAMPLERS) == std::tuple_size<decltype(samplerLocations_)>::value);
    for (std::size_t i = 0; i < samplerLocations_.size(); ++i) {
        // A name the program does not use gives -1, and uploads to it are ignored.
        samplerLocations_[i] = glGetUniformLocation(program, SAMPLERS[i].name);
    }
    inverseViewLocation_ = glGetUniformLocation(program, "inverseView");
    inverseProjectionLocation_ = glGetUniformLocation(program, "inverseProjection");
}

void DeferredInputs::upload(const std::vector<Light*>& lights, const DirectionalShadows& directional,
    const ViewManager& camera, const Matrix& inverseView, const Matrix& inverseProjection)
{
    lighting_.upload(lights, directional, camera, inverseView);
    uploadMatrix(inverseViewLocation_, inverseView);
    uploadMatrix(inverseProjectionLocation_, inverseProjection);
    // The units are uploaded on each call, so a fresh link of the program needs nothing more.
    for (std::size_t i = 0; i < samplerLocations_.size(); ++i) {
        glUniform1i(samplerLocations_[i], SAMPLERS[i].unit);
    }
}
