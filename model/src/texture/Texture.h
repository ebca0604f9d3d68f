// One OpenGL texture decoded from image files through FreeImage: a 2D texture with mipmaps,
// or a cube map built from the six face files of a folder.
#pragma once

#include <string>

#include "platform/gl/GlLoader.h"

struct FIBITMAP;

class Texture {
public:
    // A cube map takes a folder holding the face files; a 2D texture takes an image file.
    Texture(std::string path, bool isCubeMap);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Whether the image was taken to carry alpha; such textures are drawn in the forward pass.
    bool hasAlpha() const { return alpha_; }
    // 0 when no texture object was made (a 2D image that did not load).
    GLuint id() const { return id_; }

private:
    bool load(std::string path);
    void create2D(std::string path);
    void createCubeMap(std::string folder);
    void _decodeTexture(std::string path, GLenum target);
    bool conformBitmap(bool withAlpha);
    void releaseBitmap();

    GLuint id_ = 0;
    int width_ = 0;
    int height_ = 0;
    unsigned char* pixels_ = nullptr;
    bool alpha_ = false;
    FIBITMAP* bitmap_ = nullptr;
    std::string path_;
};
