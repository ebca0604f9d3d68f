// Decodes images with FreeImage and uploads them, choosing the upload by file extension.
#include "model/src/texture/Texture.h"

#include <cstdint>
#include <cstdio>
#include <utility>

#include <FreeImage.h>

#include "model/src/texture/CubeFaceFiles.h"

namespace {

// Extensions that get an upload. Every row uploads GL_RGBA8 when the alpha flag is set and
// GL_RGB8 otherwise; for TIFF and DDS an opaque first stored pixel clears the flag again after
// the upload, the texture staying GL_RGBA8.
struct UploadRow {
    const char* extension;
    bool opaqueFirstPixelClearsAlpha;
};

constexpr UploadRow UPLOAD_TABLE[] = {
    {".tif", true}, {".dds", true}, {".tga", false}, {".jpg", false}, {".bmp", false}, {".png", false},
};

// The channel order FreeImage stores 24- and 32-bit pixels in (BGR on little-endian machines).
constexpr GLenum PIXEL_FORMAT_OPAQUE = FI_RGBA_RED == 0 ? GL_RGB : GL_BGR;
constexpr GLenum PIXEL_FORMAT_ALPHA = FI_RGBA_RED == 0 ? GL_RGBA : GL_BGRA;

const UploadRow* uploadRow(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos) {
        return nullptr;
    }
    const std::string extension = path.substr(dot);
    for (const UploadRow& row : UPLOAD_TABLE) {
        if (extension == row.extension) {
            return &row;
        }
    }
    return nullptr;
}

FIBITMAP* convertTo(FIBITMAP* bitmap, bool withAlpha)
{
    return withAlpha ? FreeImage_ConvertTo32Bits(bitmap) : FreeImage_ConvertTo24Bits(bitmap);
}

} // namespace

Texture::Texture(std::string path, bool isCubeMap) : path_(std::move(path))
{
    if (isCubeMap) {
        createCubeMap(path_);
    } else if (load(path_)) {
        create2D(path_);
    }
}

bool Texture::load(std::string path)
{
    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    if (format == FIF_UNKNOWN) {
        format = FreeImage_GetFIFFromFilename(path.c_str());
        if (format == FIF_UNKNOWN) {
            return false;
        }
    }
    if (FreeImage_FIFSupportsReading(format)) {
        bitmap_ = FreeImage_Load(format, path.c_str(), 0);
    }
    if (bitmap_ == nullptr) {
        return false;
    }
    pixels_ = FreeImage_GetBits(bitmap_);
    width_ = static_cast<int>(FreeImage_GetWidth(bitmap_));
    height_ = static_cast<int>(FreeImage_GetHeight(bitmap_));
    if (pixels_ == nullptr || width_ == 0 || height_ == 0) {
        releaseBitmap();
        return false;
    }
    // The memory size counts header and palette too, so very small images pass as well.
    const std::uint32_t alphaBytes = static_cast<std::uint32_t>(width_) * static_cast<std::uint32_t>(height_) * 4u;
    const bool withAlpha = alpha_ || alphaBytes <= FreeImage_GetMemorySize(bitmap_);
    if (!conformBitmap(withAlpha)) {
        releaseBitmap();
        return false;
    }
    alpha_ = withAlpha;
    return true;
}

// The upload reads 32-bit pixels with the alpha flag and padded 24-bit rows without; any other
// layout (palette, grey, 16-bit, 48/64-bit, or a small 24-bit image taken as having alpha) is
// converted first so that the upload never reads past the pixel bytes.
bool Texture::conformBitmap(bool withAlpha)
{
    const unsigned bits = withAlpha ? 32 : 24;
    if (FreeImage_GetImageType(bitmap_) == FIT_BITMAP && FreeImage_GetBPP(bitmap_) == bits) {
        return true;
    }
    FIBITMAP* converted = convertTo(bitmap_, withAlpha);
    if (converted == nullptr) {
        // 16-bit grey (keeping the high byte) and the other one-channel types convert only
        // through 8 bits; floating-point colour images do not convert and get no image.
        FIBITMAP* grey = FreeImage_GetImageType(bitmap_) == FIT_UINT16 ? FreeImage_ConvertTo8Bits(bitmap_)
                                                                        : FreeImage_ConvertToStandardType(bitmap_, TRUE);
        if (grey != nullptr) {
            converted = convertTo(grey, withAlpha);
            FreeImage_Unload(grey);
        }
    }
    if (converted == nullptr) {
        return false;
    }
    FreeImage_Unload(bitmap_);
    bitmap_ = converted;
    pixels_ = FreeImage_GetBits(bitmap_);
    return true;
}

void Texture::releaseBitmap()
{
    if (bitmap_ != nullptr) {
        FreeImage_Unload(bitmap_);
    }
    bitmap_ = nullptr;
    pixels_ = nullptr;
}

void Texture::create2D(std::string path)
{
    glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    _decodeTexture(path, GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    GLfloat maxAnisotropy = 0.0f;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, maxAnisotropy);
    releaseBitmap();
}

// Each face is uploaded from its own bitmap with its own size, so faces of mixed sizes or
// depths make an incomplete cube map but never an upload that reads past a face.
void Texture::createCubeMap(std::string folder)
{
    glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_CUBE_MAP, id_);
    for (GLenum face = 0; face < CUBE_FACE_COUNT; ++face) {
        const std::string facePath = folder + "/" + CUBE_FACE_FILE_NAMES[face];
        if (load(facePath)) {
            _decodeTexture(facePath, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face);
        }
        releaseBitmap();
    }
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
}

// glGenerateMipmap refuses a cube-map face target, so every cube face reports an error here.
void Texture::_decodeTexture(std::string path, GLenum target)
{
    const UploadRow* row = uploadRow(path);
    if (row != nullptr) {
        glTexImage2D(target, 0, alpha_ ? GL_RGBA8 : GL_RGB8, width_, height_, 0,
                     alpha_ ? PIXEL_FORMAT_ALPHA : PIXEL_FORMAT_OPAQUE, GL_UNSIGNED_BYTE, pixels_);
        glGenerateMipmap(target);
        if (row->opaqueFirstPixelClearsAlpha && alpha_ && pixels_[FI_RGBA_ALPHA] == 255) {
            alpha_ = false;
        }
    }
    if (glGetError() != GL_NO_ERROR) {
        std::printf("%s:%d %s(): Something involving mipmaps generated an error, and we are going to ignore it.\n", __FILE__, __LINE__, __func__);
    }
}
