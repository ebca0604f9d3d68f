/*
 * bindUnit leaves the given unit active after it returns; idOf maps a null texture to name 0.
 */
#include "renderer/textures/TextureBinding.h"

#include "model/src/texture/Texture.h"

void bindUnit(GLint unit, GLenum target, GLuint texture)
{
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(target, texture);
}

GLuint idOf(const Texture* texture)
{
    return texture != nullptr ? texture->id() : 0;
}
