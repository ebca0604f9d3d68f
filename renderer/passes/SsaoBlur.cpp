// The blurred occlusion texture and the blur's per-frame run.
#include "renderer/passes/SsaoBlur.h"

#include "renderer/targets/OcclusionTexture.h"

SsaoBlur::SsaoBlur() : texture_(createOcclusionTexture()) {}

void SsaoBlur::run(SsaoPass& pass)
{
    shader_.dispatch(*this, pass);
}
