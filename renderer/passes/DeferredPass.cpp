// Binding of the G-buffer and the frame's lighting draw.
#include "renderer/passes/DeferredPass.h"

namespace {

// Sizes both the G-buffer and the draw-buffer list in bindGBuffer, so it must stay equal to the
// number of attachments named there.
constexpr int GBUFFER_TEXTURE_COUNT = 3;

} // namespace

// The G-buffer gets one colour texture per attachment that bindGBuffer selects.
DeferredPass::DeferredPass() : shader_("deferredShader"), gBuffer_(GBUFFER_TEXTURE_COUNT) {}

void DeferredPass::bindGBuffer()
{
    glBindFramebuffer(GL_FRAMEBUFFER, gBuffer_.framebuffer());
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const GLenum attachments[GBUFFER_TEXTURE_COUNT] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1, GL_COLOR_ATTACHMENT2};
    glDrawBuffers(GBUFFER_TEXTURE_COUNT, attachments);
}

void DeferredPass::unbind()
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void DeferredPass::render(DirectionalShadows& directional, const std::vector<Light*>& lights, ViewManager& camera,
    PointShadows& pointShadows, SsaoPass& ssao)
{
    // The deferred program reads the G-buffer, both shadow passes and the occlusion pass; this
    // pass sets no GL state of its own around the draw.
    shader_.draw(directional, lights, camera, gBuffer_, pointShadows, ssao);
}
