// Blending, page texture and draw call of the font program.
#include "renderer/programs/FontShader.h"

#include <utility>

#include "model/src/texture/Texture.h"
#include "model/src/texture/TextureManager.h"

FontShader::FontShader(std::string name) : Shader(std::move(name), "")
{
    texLocation_ = uniform("tex");
}

void FontShader::draw(GLuint vertexArray, const std::string& text)
{
    if (!pageLookedUp_) {
        page_ = TextureManager::instance()->get(FONT_PAGE_PATH);
        pageLookedUp_ = true;
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    glUseProgram(program());
    glUniform1i(texLocation_, 0);
    glActiveTexture(GL_TEXTURE0);
    // Without a page entry unit 0 gets no texture rather than whatever was left there.
    glBindTexture(GL_TEXTURE_2D, page_ != nullptr ? page_->id() : 0);

    glBindVertexArray(vertexArray);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(FONT_VERTICES_PER_CHARACTER * text.size()));

    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    glEnable(GL_DEPTH_TEST);
}
