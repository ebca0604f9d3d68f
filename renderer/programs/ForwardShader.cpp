// Uniforms, units and the per-entry draws of the forward programs.
#include "renderer/programs/ForwardShader.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "app/ViewManager.h"
#include "model/src/texture/Texture.h"
#include "renderer/drawables/Model.h"
#include "renderer/passes/DirectionalShadows.h"
#include "renderer/passes/PointShadows.h"
#include "renderer/passes/ReversedTwins.h"
#include "renderer/programs/MatrixUniforms.h"
#include "renderer/programs/StaticShader.h"
#include "renderer/textures/TextureBinding.h"
#include "renderer/textures/TextureUnits.h"

namespace {

// The texture of an entry the forward pass draws; null for the entries it leaves out: layered
// sets, every entry of an animated model, names without a cached texture, textures without alpha.
const Texture* forwardTexture(const Model& model, const std::string& name)
{
    // These cases give no texture whatever the model caches, so the draw skips those entries
    // entirely.
    if (isLayeredName(name) || model.kind() == MODEL_KIND_ANIMATED) {
        return nullptr;
    }
    const Texture* texture = model.texture(name);
    // Only textures with alpha are drawn here; the geometry program in StaticShader skips exactly
    // the non-layered entries whose texture has alpha.
    return texture != nullptr && texture->hasAlpha() ? texture : nullptr;
}

// The indices of [first, first + count) that an element list of indexCount entries holds.
GLsizei indicesWithin(GLint first, GLint count, GLint indexCount)
{
    // A negative start, an empty count or a start past the end gives 0, which the draw skips.
    // Otherwise the count is clipped to the end: first 90, count 30, indexCount 100 gives min(30,
    // 10) = 10.
    if (first < 0 || count <= 0 || first >= indexCount) {
        return 0;
    }
    return std::min(count, indexCount - first);
}

} // namespace

ForwardShader::ForwardShader(std::string name, std::string fragmentName)
    : Shader(std::move(name), std::move(fragmentName)), lighting_(program())
{
    viewLocation_ = uniform("view");
    modelLocation_ = uniform("model");
    projectionLocation_ = uniform("projection");
    normalLocation_ = uniform("normal");
    textureMapLocation_ = uniform("textureMap");
    depthMapLocation_ = uniform("depthMap");
    cameraDepthTextureLocation_ = uniform("cameraDepthTexture");
    mapDepthTextureLocation_ = uniform("mapDepthTexture");
}

// Entries are consecutive ranges, each starting where the previous ones end. The reversed-twin
// scan runs only for entries that have a texture. closed and bounds keep their defaults here.
void ForwardShader::lookUpEntries(const Model& model, std::vector<ForwardEntry>& entries)
{
    entries.clear();
    int first = 0;
    for (const TextureEntry& entry : model.textures()) {
        const Texture* texture = forwardTexture(model, entry.name);
        ForwardEntry looked;
        looked.texture = texture;
        looked.twoSided = texture != nullptr && everyTriangleHasReversedTwin(model.meshData(), first, entry.vertexCount);
        entries.push_back(looked);
        // With vertex counts 6 and 12, the second entry starts at 6 and covers 6 to 17.
        first += entry.vertexCount;
    }
}

void ForwardShader::draw(Model& model, ViewManager& camera, DirectionalShadows& directional,
    const std::vector<Light*>& lights, PointShadows& point)
{
    // Recomputed on every call, including the per-corner twin scan.
    lookUpEntries(model, entries_);
    draw(model, {camera, directional, lights, point}, entries_);
}

void ForwardShader::draw(Model& model, const ForwardFrame& frame, const std::vector<ForwardEntry>& entries)
{
    drawEntries(model, frame, entries, std::nullopt);
}

void ForwardShader::drawEntries(Model& model, const ForwardFrame& frame, const std::vector<ForwardEntry>& entries,
    std::optional<Copies> copies)
{
    // The program must be in use before any glUniform call, and LightingUniforms::upload requires
    // it.
    glUseProgram(program());
    glBindVertexArray(model.meshBuffers().vertexArray());
    const TransformBlock& transform = model.transform();
    // Closed entries cull their back faces only while the eye keeps clear of every copy.
    const auto cullsBackFaces = [&](const ForwardEntry& entry) {
        // A reversed twin shows each triangle's back side, so culling is safe whatever the eye's
        // position.
        if (entry.twoSided) {
            return true;
        }
        // Not closed means the inside may be visible. A mirroring model matrix reverses the
        // winding, so culling would drop the faces that face the eye.
        if (!entry.closed || mirrors(model.modelMatrix())) {
            return false;
        }
        // The eye's world position is the view-space origin mapped through the inverse view.
        // Without copies, only the model's own placement is tested.
        const Vector4 eye = transform.view().inverse().transform(Vector4(0.0f, 0.0f, 0.0f, 1.0f));
        return eyeClearOfCopies(eye, nearPlaneReach(transform.projection()), entry.bounds, model.modelMatrix(),
            copies ? copies->offsets : nullptr, copies ? copies->count : 0);
    };
    uploadMatrix(modelLocation_, model.modelMatrix());
    uploadMatrix(viewLocation_, transform.view());
    uploadMatrix(projectionLocation_, transform.projection());
    uploadMatrix(normalLocation_, transform.normal());
    // Lighting takes its view from the frame's camera, while the matrices above come from the
    // model's transform block.
    lighting_.upload(frame.lights, frame.directional, frame.camera, frame.camera.view().inverse());
    if (copies) {
        glUniform3fv(copies->location, MAX_INSTANCE_OFFSETS, copies->offsets);
    }

    // Entries are ranges of the element list, as in the geometry program: an indexed model's
    // entries hold more indices than it has vertices.
    const GLint indexCount = static_cast<GLint>(model.meshData().indices().size());
    // Counted in indices. The byte offset is first * 4, e.g. first 36 gives 144 bytes.
    GLint first = 0;
    const std::vector<TextureEntry>& list = model.textures();
    // Stops at the shorter list, so an entries vector from another model or an older list draws
    // only its matching prefix.
    for (std::size_t i = 0; i < list.size() && i < entries.size(); ++i) {
        const TextureEntry& entry = list[i];
        const Texture* texture = entries[i].texture;
        const GLsizei count = indicesWithin(first, entry.vertexCount, indexCount);
        if (texture != nullptr && count > 0) {
            glUniform1i(textureMapLocation_, ForwardUnits::TEXTURE_MAP);
            glUniform1i(cameraDepthTextureLocation_, ForwardUnits::CAMERA_DEPTH);
            glUniform1i(mapDepthTextureLocation_, ForwardUnits::MAP_DEPTH);
            glUniform1i(depthMapLocation_, ForwardUnits::POINT_DEPTH);
            bindUnit(ForwardUnits::TEXTURE_MAP, GL_TEXTURE_2D, texture->id());
            // Light 0's map that the static models fill every frame.
            bindUnit(ForwardUnits::CAMERA_DEPTH, GL_TEXTURE_2D, frame.directional.staticTexture());
            bindUnit(ForwardUnits::MAP_DEPTH, GL_TEXTURE_2D, frame.directional.secondLightTexture());
            bindUnit(ForwardUnits::POINT_DEPTH, GL_TEXTURE_CUBE_MAP, frame.point.cubeMap().texture());
            if (cullsBackFaces(entries[i])) {
                glEnable(GL_CULL_FACE);
            }
            const void* offset = reinterpret_cast<const void*>(static_cast<std::intptr_t>(first) * sizeof(GLuint));
            if (copies) {
                glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, offset, copies->count);
            } else {
                glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, offset);
            }
            glDisable(GL_CULL_FACE);
        }
        // Advanced for skipped entries too, keeping later ranges aligned with the texture list.
        first += entry.vertexCount;
    }

    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}
