/*
 * Draws static models in the geometry pass, one range of the element buffer per entry of the
 * model's texture list. Each entry binds either a layered set (layers plus an alpha mask) or its
 * own texture with the ground layers. Entries whose texture has alpha are skipped here; the
 * forward program draws those. The terrain program first draws each entry depth-only with colour
 * writes off, then draws colour with GL_LEQUAL. Programs that have a waterLevel uniform clip at
 * the water through clip distance 0.
 */
#include "renderer/programs/StaticShader.h"

#include <cstdint>
#include <vector>

#include "model/src/texture/LayeredTexture.h"
#include "model/src/texture/Texture.h"
#include "renderer/drawables/Model.h"
#include "renderer/drawables/WaterPlane.h"
#include "renderer/programs/MatrixUniforms.h"
#include "renderer/textures/GroundLayers.h"
#include "renderer/textures/NeutralTexture.h"
#include "renderer/textures/TextureBinding.h"
#include "renderer/textures/TextureUnits.h"

namespace {

// Only the program of this name gets a depth prepass; the comparison is on the name the
// constructor receives.
const char* const TERRAIN_PROGRAM = "staticTerrainShader";

// The offset counts indices of earlier entries and becomes a byte offset into the element buffer,
// e.g. offset 300 gives 1200 bytes; vertexCount is the number of indices drawn.
void drawRange(const TextureEntry& entry, std::intptr_t offset)
{
    glDrawElements(GL_TRIANGLES, entry.vertexCount, GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(offset * static_cast<std::intptr_t>(sizeof(GLuint))));
}

} // namespace

// Prefix test: "LayeredGrass" and "Layered" match, while "Lay" or "layered" do not, since compare
// with a shorter name or different case gives nonzero.
bool isLayeredName(const std::string& name)
{
    return name.compare(0, 7, "Layered") == 0;
}

// name is copied, not moved, because it is compared with TERRAIN_PROGRAM below after Shader has
// taken its copy.
StaticShader::StaticShader(std::string name) : Shader(name, "")
{
    modelLocation_ = uniform("model");
    viewLocation_ = uniform("view");
    projectionLocation_ = uniform("projection");
    normalLocation_ = uniform("normal");
    textureMapLocation_ = uniform("textureMap");
    tex0Location_ = uniform("tex0");
    tex1Location_ = uniform("tex1");
    tex2Location_ = uniform("tex2");
    tex3Location_ = uniform("tex3");
    alphatex0Location_ = uniform("alphatex0");
    isLayeredTextureLocation_ = uniform("isLayeredTexture");
    const GLint waterLevel = uniform("waterLevel");
    // Whether the program declares waterLevel decides clipping for every later draw. The values
    // are set once through glProgramUniform, which needs no program in use, and are never uploaded
    // again.
    clipsAtWater_ = waterLevel != -1;
    if (clipsAtWater_) {
        glProgramUniform1f(program(), waterLevel, WATER_LEVEL);
        glProgramUniform1f(program(), uniform("waterHalfSize"), WATER_HALF_SIZE);
    }
    // Bound in place of a texture for untextured entries and for the places a layered set lacks.
    neutralTexture_ = makeNeutralTexture();
    if (name == TERRAIN_PROGRAM) {
        depthPrepass_ = std::make_unique<DepthPrepass>(name);
    }
}

void StaticShader::draw(Model& model)
{
    glBindVertexArray(model.meshBuffers().vertexArray());
    if (depthPrepass_) {
        depthPrepass_->use(model);
        // The colour draw must pass where the prepass already wrote the same depth; GL_LESS would
        // reject every such fragment.
        glDepthFunc(GL_LEQUAL);
    }
    glUseProgram(program());
    const Matrix modelMatrix = model.modelMatrix();
    const TransformBlock& transform = model.transform();
    uploadMatrix(modelLocation_, modelMatrix);
    uploadMatrix(viewLocation_, transform.view());
    uploadMatrix(projectionLocation_, transform.projection());
    uploadMatrix(normalLocation_, transform.normal());

    if (clipsAtWater_) {
        glEnable(GL_CLIP_DISTANCE0);
    }

    // Counted in indices, and advanced for skipped entries too, so each entry's range stays where
    // the texture list puts it.
    std::intptr_t offset = 0;
    for (const TextureEntry& entry : model.textures()) {
        bool drawn = true;
        if (isLayeredName(entry.name)) {
            glUniform1i(isLayeredTextureLocation_, 1);
            // The layered set binds to units that may still hold the ground sampler from an
            // earlier entry.
            unbindGroundSamplers();
            bindLayeredSet(model, entry.name);
        } else {
            const bool untextured = entry.name == UNTEXTURED_ENTRY;
            const Texture* texture = untextured ? nullptr : model.texture(entry.name);
            // An untextured entry or a name with no cached texture is drawn; only a found texture
            // with alpha is left out.
            drawn = texture == nullptr || !texture->hasAlpha();
            if (drawn) {
                glUniform1i(isLayeredTextureLocation_, 0);
                bindUnit(GeometryUnits::TEXTURE_MAP, GL_TEXTURE_2D, untextured ? neutralTexture_ : idOf(texture));
                glUniform1i(textureMapLocation_, GeometryUnits::TEXTURE_MAP);
                bindGroundLayers(model);
            }
        }
        if (drawn) {
            drawEntry(entry, offset);
        }
        offset += entry.vertexCount;
    }

    if (depthPrepass_) {
        // Set back to GL_LESS after the terrain draw.
        glDepthFunc(GL_LESS);
    }
    if (clipsAtWater_) {
        glDisable(GL_CLIP_DISTANCE0);
    }
    // Ground samplers are dropped so later passes sample units by their textures' own state.
    unbindGroundSamplers();
    glBindVertexArray(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}

void StaticShader::drawEntry(const TextureEntry& entry, std::intptr_t offset) const
{
    if (depthPrepass_) {
        // Depth-only draw with the prepass program and colour writes off. It then switches back to
        // this program and restores all four colour writes before the colour draw of the same
        // range.
        glUseProgram(depthPrepass_->program());
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        drawRange(entry, offset);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glUseProgram(program());
    }
    drawRange(entry, offset);
}

void StaticShader::bindLayeredSet(const Model& model, const std::string& name) const
{
    // A name with no set gives an empty list, so every unit gets the neutral texture.
    const LayeredTexture* set = model.layeredTextures(name);
    const std::vector<Texture*> textures = set != nullptr ? set->textures() : std::vector<Texture*>{};
    // Sets of four are three layers and an alpha mask, sets of eight four layers with the mask
    // last; other sizes bind what they have in the same places and the neutral texture in the
    // places they lack, so that a set without a mask averages its first layers and an empty set
    // draws as an entry without texture.
    const bool large = textures.size() >= 5;
    const std::size_t layers = large ? 4 : 3;
    const std::size_t alphaIndex = large ? 7 : 3;
    const auto textureAt = [&](std::size_t i) { return i < textures.size() ? idOf(textures[i]) : neutralTexture_; };

    const GLint layerLocations[] = {tex0Location_, tex1Location_, tex2Location_, tex3Location_};
    for (std::size_t i = 0; i < layers; ++i) {
        const GLint unit = GeometryUnits::FIRST_LAYER + static_cast<GLint>(i);
        glUniform1i(layerLocations[i], unit);
        bindUnit(unit, GL_TEXTURE_2D, textureAt(i));
    }
    glUniform1i(alphatex0Location_, GeometryUnits::ALPHA);
    bindUnit(GeometryUnits::ALPHA, GL_TEXTURE_2D, textureAt(alphaIndex));
}

void StaticShader::bindGroundLayers(const Model& model) const
{
    const GLint locations[GROUND_LAYER_COUNT] = {tex0Location_, tex1Location_, tex2Location_, tex3Location_};
    // Places the program does not declare are skipped entirely, so their units stay as they were.
    for (GLint unit = 0; unit < GROUND_LAYER_COUNT; ++unit) {
        if (locations[unit] == -1) {
            continue;
        }
        const Texture* layer = model.texture(GROUND_LAYER_PATHS[unit]);
        // Unit 0 keeps the entry's own texture when the layer is missing; the others are cleared,
        // so a sampler never reads what a unit last held (a G-buffer target this draw writes).
        if (layer != nullptr || unit != 0) {
            bindUnit(unit, GL_TEXTURE_2D, idOf(layer));
            // Cleared units get the ground sampler too.
            groundSampler_.bind(unit);
            glUniform1i(locations[unit], unit);
        }
    }
}

// Layered sets on the same units, and every later pass, sample by their textures' own state.
void StaticShader::unbindGroundSamplers()
{
    // All GROUND_LAYER_COUNT units are unbound whichever ones bindGroundLayers actually touched.
    for (GLint unit = 0; unit < GROUND_LAYER_COUNT; ++unit) {
        IsotropicSampler::unbind(unit);
    }
}
