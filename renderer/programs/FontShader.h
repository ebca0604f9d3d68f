// The blended program that draws the font's text quads with the page texture on unit 0.
#pragma once

#include <string>

#include "renderer/programs/Shader.h"

class Texture;

constexpr int FONT_VERTICES_PER_CHARACTER = 6;

// The one page image of the font; nothing in the description selects it.
constexpr const char* FONT_PAGE_PATH = "../assets/textures/font/ubuntu_mono_regular_0.png";

class FontShader : public Shader {
public:
    explicit FontShader(std::string name);

    // Draws FONT_VERTICES_PER_CHARACTER vertices per character of text; the vertex array's
    // buffers must hold them all. Leaves blending off, depth testing on and nothing bound.
    virtual void draw(GLuint vertexArray, const std::string& text);

private:
    GLint texLocation_ = -1;
    // The cache entry never changes once looked up, so one lookup saves a path copy per draw.
    const Texture* page_ = nullptr;
    bool pageLookedUp_ = false;
};
