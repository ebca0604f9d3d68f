/*
 * Writes small GLSL sources into a test's program folder under the names the occlusion, blur,
 * lighting and forward passes load. The lighting and forward fragment bodies are stored without a
 * version line and go through fragment(), which puts the version line, the shared light uniforms
 * and lightSum() in front of them. Each fragment stage reads the uniforms it declares into its
 * output, and an int probe picks a plain early result instead.
 */
#include "tests/gl/PassPrograms.h"

namespace {

// Corners of the full-screen strip from the vertex index, as the occlusion pass draws it.
const char* const STRIP_VERTEX = "#version 430 core\n"
                                 "void main() {\n"
                                 "    vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1) * 2.0 - 1.0;\n"
                                 "    gl_Position = vec4(corner, 0.0, 1.0);\n"
                                 "}\n";
// Probe 0 gives occlusion 1.0 for every fragment. Any other probe samples the three textures at
// (0.5, 0.5), adds the first projection column and all 64 kernel entries, and writes the sum, so
// every uniform the pass sets stays in use.
const char* const SSAO_FRAGMENT = "#version 430 core\n"
                                  "uniform sampler2D positionTexture, normalTexture, noiseTexture;\n"
                                  "uniform vec3 kernel[64];\n"
                                  "uniform mat4 projection;\n"
                                  "uniform int probe;\n"
                                  "out float occlusion;\n"
                                  "void main() {\n"
                                  "    if (probe == 0) { occlusion = 1.0; return; }\n"
                                  "    vec2 c = vec2(0.5);\n"
                                  "    vec4 s = texture(positionTexture, c) + texture(normalTexture, c)\n"
                                  "           + texture(noiseTexture, c) + projection[0];\n"
                                  "    for (int i = 0; i < 64; ++i) { s.xyz += kernel[i]; }\n"
                                  "    occlusion = s.x + s.y + s.z + s.w;\n"
                                  "}\n";
// A 16 x 16 compute workgroup with an empty body, so a dispatch of it writes nothing.
const char* const IDLE_BLUR = "#version 430 core\n"
                              "layout(local_size_x = 16, local_size_y = 16) in;\n"
                              "void main() {}\n";

// Position goes out unchanged with w = 1, so the quad's vertices must already be in clip space;
// attribute 1 passes through as texCoord, which probe 0 shows.
const char* const DEFERRED_VERTEX = "#version 430 core\n"
                                    "layout(location = 0) in vec3 position;\n"
                                    "layout(location = 1) in vec2 uv;\n"
                                    "out vec2 texCoord;\n"
                                    "void main() { texCoord = uv; gl_Position = vec4(position, 1.0); }\n";
// The light inputs the lighting and forward programs share.
const char* const LIGHT_UNIFORMS = "uniform vec3 light;\n"
                                   "uniform mat4 lightViewMatrix, lightMapViewMatrix, viewToModelMatrix;\n"
                                   "uniform int views, numPointLights, shadowLightIndex;\n"
                                   "uniform vec3 pointLightPositions[8];\n"
                                   "uniform vec3 pointLightColors[8];\n"
                                   "uniform float pointLightRanges[8];\n"
                                   "uniform float farPlane;\n"
                                   "uniform int probe;\n"
                                   "vec4 lightSum() {\n"
                                   "    vec4 s = lightViewMatrix[0] + lightMapViewMatrix[1] + viewToModelMatrix[2]\n"
                                   "           + vec4(light, farPlane) + vec4(float(views + numPointLights + shadowLightIndex));\n"
                                   "    for (int i = 0; i < 8; ++i) {\n"
                                   "        s += vec4(pointLightPositions[i] + pointLightColors[i], pointLightRanges[i]);\n"
                                   "    }\n"
                                   "    return s;\n"
                                   "}\n";
// Declares neither a version line nor probe, so it compiles only after fragment() prepends them.
// Probe 1 uses texelFetch at the fragment's integer pixel coordinates, level 0, so red is the
// unfiltered occlusion texel under that pixel. Cube samplers are read along (texCoord, 1).
const char* const DEFERRED_FRAGMENT_BODY =
    "in vec2 texCoord;\n"
    "uniform sampler2D diffuseTexture, normalTexture, positionTexture, cameraDepthTexture, mapDepthTexture;\n"
    "uniform sampler2D ssaoTexture, environmentMapTexture;\n"
    "uniform samplerCube depthMap, skyboxDayTexture, skyboxNightTexture;\n"
    "uniform mat4 inverseView, inverseProjection;\n"
    "out vec4 colour;\n"
    "void main() {\n"
    "    if (probe == 0) { colour = vec4(texCoord, 0.0, 1.0); return; }\n"
    "    if (probe == 1) { colour = vec4(texelFetch(ssaoTexture, ivec2(gl_FragCoord.xy), 0).r, 0.0, 0.0, 1.0); return; }\n"
    "    vec2 c = texCoord;\n"
    "    vec3 d = vec3(c, 1.0);\n"
    "    colour = lightSum() + texture(diffuseTexture, c) + texture(normalTexture, c) + texture(positionTexture, c)\n"
    "           + texture(cameraDepthTexture, c) + texture(mapDepthTexture, c) + texture(environmentMapTexture, c)\n"
    "           + texture(depthMap, d) + texture(skyboxDayTexture, d) + texture(skyboxNightTexture, d)\n"
    "           + inverseView[3] + inverseProjection[0];\n"
    "}\n";
// Discards every fragment, so a program built with it writes neither colour nor depth.
const char* const DISCARDING_FRAGMENT = "#version 430 core\nvoid main() { discard; }\n";

// All four matrices, normal included, multiply the position so each stays active; with identity
// matrices the position comes out unchanged.
const char* const FORWARD_VERTEX = "#version 430 core\n"
                                   "layout(location = 0) in vec3 position;\n"
                                   "uniform mat4 model, view, projection, normal;\n"
                                   "void main() { gl_Position = projection * view * normal * model * vec4(position, 1.0); }\n";
// Adds a per-instance offset from a 300-entry array before any matrix, so the offset moves the
// vertex in model space.
const char* const INSTANCED_VERTEX =
    "#version 430 core\n"
    "layout(location = 0) in vec3 position;\n"
    "uniform mat4 model, view, projection, normal;\n"
    "uniform vec3 offsets[300];\n"
    "void main() {\n"
    "    gl_Position = projection * view * normal * model * vec4(position + offsets[gl_InstanceID], 1.0);\n"
    "}\n";
// Needs fragment() for its version line, probe and lightSum(); probe 0 is plain white wherever a
// fragment is produced.
const char* const FORWARD_FRAGMENT_BODY =
    "uniform sampler2D textureMap, cameraDepthTexture, mapDepthTexture;\n"
    "uniform samplerCube depthMap;\n"
    "out vec4 colour;\n"
    "void main() {\n"
    "    if (probe == 0) { colour = vec4(1.0); return; }\n"
    "    vec2 c = vec2(0.5);\n"
    "    colour = lightSum() + texture(textureMap, c) + texture(cameraDepthTexture, c)\n"
    "           + texture(mapDepthTexture, c) + texture(depthMap, vec3(c, 1.0));\n"
    "}\n";

// The forward programs' depth pre-pass: writes depth wherever its vertex stage puts a triangle.
const char* const FORWARD_DEPTH_FRAGMENT = "#version 430 core\n"
                                           "uniform sampler2D textureMap;\n"
                                           "void main() { if (texture(textureMap, vec2(0.5)).a < 0.0) discard; }\n";

// The version directive must come first in GLSL, and LIGHT_UNIFORMS must precede the body because
// the body reads probe and calls lightSum().
std::string fragment(const char* body)
{
    return std::string("#version 430 core\n") + LIGHT_UNIFORMS + body;
}

} // namespace

// The idle compute program goes through writeBlurProgram, so a test can later write its own blur
// under the same name and stage.
void writeSsaoPrograms(const ProgramFolder& folder)
{
    folder.writeStage("ssaoShader", "vert", STRIP_VERTEX);
    folder.writeStage("ssaoShader", "frag", SSAO_FRAGMENT);
    writeBlurProgram(folder, IDLE_BLUR);
}

void writeBlurProgram(const ProgramFolder& folder, const std::string& source)
{
    folder.writeStage("computeShader", "comp", source);
}

// The lighting program gets both stages; the depth and sky programs get only a fragment stage
// here.
void writeDeferredProgram(const ProgramFolder& folder)
{
    folder.writeStage("deferredShader", "vert", DEFERRED_VERTEX);
    folder.writeStage("deferredShader", "frag", fragment(DEFERRED_FRAGMENT_BODY));
    // The quad's depth and sky draws leave the probe's picture alone.
    folder.writeStage("deferredDepthShader", "frag", DISCARDING_FRAGMENT);
    folder.writeStage("deferredSkyShader", "frag", DISCARDING_FRAGMENT);
}

// The instanced program gets only a vertex stage and the depth pre-pass only a fragment stage.
void writeForwardPrograms(const ProgramFolder& folder)
{
    folder.writeStage("forwardShader", "vert", FORWARD_VERTEX);
    folder.writeStage("forwardShader", "frag", fragment(FORWARD_FRAGMENT_BODY));
    folder.writeStage("instancedShader", "vert", INSTANCED_VERTEX);
    folder.writeStage("forwardDepthShader", "frag", FORWARD_DEPTH_FRAGMENT);
}
