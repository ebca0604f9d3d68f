// 2D textures on the real context: the upload by extension and alpha flag, the alpha rule,
// conversion of images whose pixels would not cover the upload, parameters and the error report.
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "model/src/texture/Texture.h"
#include "tests/gl/GlFixtures.h"
#include "tests/gl/ImageFiles.h"
#include "tests/gl/MipmapMessage.h"
#include "tests/support/OutputCapture.h"
#include "tests/support/TempDirectory.h"

namespace {

constexpr PixelColour RED = {255, 0, 0, 255};
constexpr PixelColour HALF_RED = {255, 0, 0, 128};
constexpr PixelColour GREY = {100, 100, 100, 255};
// Too large for the size test to take 24 bits as alpha, and small enough to be taken so.
constexpr int LARGE = 64;
constexpr int TINY = 8;

using Writer = std::function<void(const std::string& path)>;

// Turns a bitmap factory and a format into a writer; the factory runs only when the writer does,
// so each test saves a fresh bitmap.
Writer saved(std::function<FIBITMAP*()> make, FREE_IMAGE_FORMAT format)
{
    return [make, format](const std::string& path) { saveBitmap(make(), format, path); };
}

// Writer for a square of one colour, size pixels a side at bpp bits per pixel.
Writer solid(int size, unsigned bpp, PixelColour colour, FREE_IMAGE_FORMAT format)
{
    return saved([=] { return solidBitmap(size, bpp, colour); }, format);
}

// One upload expectation: the file to write, the internal format and alpha flag the Texture must
// end with, and the colour every texel must match within tolerance per channel; JPEG rows allow 8
// for lossy coding.
struct UploadCase {
    const char* label;
    const char* fileName;
    Writer write;
    GLint internalFormat;
    bool alpha;
    PixelColour texel;
    int tolerance;
};

// Googletest prints a case through this, so a failure names the row by its label.
void PrintTo(const UploadCase& c, std::ostream* os)
{
    *os << c.label;
}

// What an upload left behind: the text it printed, the texture id and whether the Texture reports
// alpha.
struct Uploaded {
    std::string output;
    GLuint id;
    bool alpha;
};

// Drains pending GL errors first, so any report captured while the Texture is built comes from
// this upload only; the id and flag are read before the Texture goes out of scope.
Uploaded uploadFile(const std::string& path)
{
    drainGlErrors();
    OutputCapture capture;
    const Texture texture(path, false);
    return {capture.finish(), texture.id(), texture.hasAlpha()};
}

// Counts texels with any channel off by more than tolerance, and shows the first texel when any
// is, so a uniformly wrong colour is easy to read.
void expectTexels(GLuint id, PixelColour expected, int tolerance)
{
    const std::vector<Rgba> texels = texelsOf(GL_TEXTURE_2D, GL_TEXTURE_2D, id);
    ASSERT_FALSE(texels.empty());
    int wrong = 0;
    for (const Rgba& t : texels) {
        wrong += std::abs(t.r - expected.r) > tolerance || std::abs(t.g - expected.g) > tolerance ||
                 std::abs(t.b - expected.b) > tolerance || std::abs(t.a - expected.a) > tolerance;
    }
    EXPECT_EQ(wrong, 0) << "first texel " << int(texels[0].r) << "," << int(texels[0].g) << ","
                        << int(texels[0].b) << "," << int(texels[0].a);
}

// Names each instantiated test after its row's label.
std::string caseLabel(const ::testing::TestParamInfo<UploadCase>& param)
{
    return param.param.label;
}

class TextureUpload : public ::testing::TestWithParam<UploadCase> {
protected:
    TempDirectory dir;
};

TEST_P(TextureUpload, UploadsWithTheRowsFormatInFreeImagesChannelOrder)
{
    const UploadCase& c = GetParam();
    const std::string path = dir.file(c.fileName);
    c.write(path);
    // A writer that failed a fatal assertion leaves no usable file, so the upload is skipped.
    if (HasFatalFailure()) {
        return;
    }
    const Uploaded uploaded = uploadFile(path);
    // A table extension and a readable image must upload without printing anything.
    EXPECT_EQ(uploaded.output, "");
    ASSERT_NE(uploaded.id, 0u);
    EXPECT_EQ(uploaded.alpha, c.alpha);
    EXPECT_EQ(levelParameter(GL_TEXTURE_2D, GL_TEXTURE_2D, uploaded.id, GL_TEXTURE_INTERNAL_FORMAT), c.internalFormat);
    expectTexels(uploaded.id, c.texel, c.tolerance);
}

// One row per (extension, alpha flag) of the upload table. JPEG cannot store alpha, so its
// flagged row comes from a small image that the size test takes as having alpha.
const UploadCase TABLE_ROWS[] = {
    {"TifFlagged", "a.tif", solid(LARGE, 32, HALF_RED, FIF_TIFF), GL_RGBA8, true, HALF_RED, 0},
    {"TifClear", "a.tif", solid(LARGE, 24, RED, FIF_TIFF), GL_RGB8, false, RED, 0},
    {"DdsFlagged", "a.dds", [](const std::string& p) { writeDds(p, LARGE, 32, HALF_RED); }, GL_RGBA8, true, HALF_RED, 0},
    {"DdsClear", "a.dds", [](const std::string& p) { writeDds(p, LARGE, 24, RED); }, GL_RGB8, false, RED, 0},
    {"TgaFlagged", "a.tga", solid(LARGE, 32, HALF_RED, FIF_TARGA), GL_RGBA8, true, HALF_RED, 0},
    {"TgaClear", "a.tga", solid(LARGE, 24, RED, FIF_TARGA), GL_RGB8, false, RED, 0},
    {"JpgFlagged", "a.jpg", solid(TINY, 24, RED, FIF_JPEG), GL_RGBA8, true, RED, 8},
    {"JpgClear", "a.jpg", solid(LARGE, 24, RED, FIF_JPEG), GL_RGB8, false, RED, 8},
    {"BmpFlagged", "a.bmp", solid(LARGE, 32, HALF_RED, FIF_BMP), GL_RGBA8, true, HALF_RED, 0},
    {"BmpClear", "a.bmp", solid(LARGE, 24, RED, FIF_BMP), GL_RGB8, false, RED, 0},
    {"PngFlagged", "a.png", solid(LARGE, 32, HALF_RED, FIF_PNG), GL_RGBA8, true, HALF_RED, 0},
    {"PngClear", "a.png", solid(LARGE, 24, RED, FIF_PNG), GL_RGB8, false, RED, 0},
};

INSTANTIATE_TEST_SUITE_P(Rows, TextureUpload, ::testing::ValuesIn(TABLE_ROWS),
                         caseLabel);

// Images whose pixel bytes are not what the upload reads: converted to 24 bits, or to 32 when
// the size test takes them as having alpha.
const UploadCase CONVERSIONS[] = {
    {"Palette8", "a.png", saved([] { return paletteBitmap(LARGE, 8, RED); }, FIF_PNG), GL_RGB8, false, RED, 0},
    {"Palette4", "a.bmp", saved([] { return paletteBitmap(LARGE, 4, RED); }, FIF_BMP), GL_RGB8, false, RED, 0},
    {"Palette1", "a.png", saved([] { return paletteBitmap(LARGE, 1, RED); }, FIF_PNG), GL_RGB8, false, RED, 0},
    {"Grey8", "a.png", saved([] { return greyBitmap(LARGE, 100); }, FIF_PNG), GL_RGB8, false, GREY, 0},
    {"Rgb565", "a.bmp", saved([] { return rgb565Bitmap(LARGE, RED); }, FIF_BMP), GL_RGB8, false, RED, 0},
    {"Grey16", "a.png", saved([] { return grey16Bitmap(LARGE, 100 * 256 + 200); }, FIF_PNG), GL_RGB8, false, GREY, 0},
    // 48 bits per pixel pass the size test, so the flag is set.
    {"Rgb48", "a.png", saved([] { return deepBitmap(LARGE, false, RED); }, FIF_PNG), GL_RGBA8, true, RED, 0},
    {"Rgba64", "a.png", saved([] { return deepBitmap(LARGE, true, HALF_RED); }, FIF_PNG), GL_RGBA8, true, HALF_RED, 0},
    {"TinyPalette8", "a.png", saved([] { return paletteBitmap(TINY, 8, RED); }, FIF_PNG), GL_RGBA8, true, RED, 0},
    {"TinyGrey8", "a.bmp", saved([] { return greyBitmap(TINY, 100); }, FIF_BMP), GL_RGBA8, true, GREY, 0},
    {"Tiny24", "a.png", solid(TINY, 24, RED, FIF_PNG), GL_RGBA8, true, RED, 0},
    {"Tiny24Tga", "a.tga", solid(TINY, 24, RED, FIF_TARGA), GL_RGBA8, true, RED, 0},
};

INSTANTIATE_TEST_SUITE_P(Conversions, TextureUpload, ::testing::ValuesIn(CONVERSIONS),
                         caseLabel);

class TextureFiles : public ::testing::Test {
protected:
    TempDirectory dir;
};

// Of the formats written here, only TIF and DDS may clear the alpha flag, and only when the first
// stored pixel is fully opaque; one step below, 254, keeps it set, and PNG and TGA keep it set
// even at 255.
TEST_F(TextureFiles, OnlyTifAndDdsClearTheFlagAndOnlyForAnOpaqueFirstStoredPixel)
{
    // Every other pixel is transparent: only the first stored (bottom-left) one decides.
    constexpr PixelColour CLEAR_RED = {255, 0, 0, 0};
    const struct {
        const char* name;
        int firstAlpha;
        bool alpha;
    } cases[] = {
        {"opaque.tif", 255, false}, {"almost.tif", 254, true}, {"opaque.dds", 255, false},
        {"almost.dds", 254, true},  {"opaque.png", 255, true},  {"opaque.tga", 255, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        const std::string name = c.name;
        // The last four characters pick the writer: DDS has its own, the others go through the
        // bitmap saver in the matching format.
        if (name.substr(name.size() - 4) == ".dds") {
            writeDds(path, LARGE, 32, CLEAR_RED, c.firstAlpha);
        } else {
            const FREE_IMAGE_FORMAT format = name.substr(name.size() - 4) == ".tif" ? FIF_TIFF
                                             : name.substr(name.size() - 4) == ".png" ? FIF_PNG
                                                                                     : FIF_TARGA;
            saveBitmap(solidBitmap(LARGE, 32, CLEAR_RED, c.firstAlpha), format, path);
        }
        const Uploaded uploaded = uploadFile(path);
        EXPECT_EQ(uploaded.output, "");
        EXPECT_EQ(uploaded.alpha, c.alpha);
        EXPECT_EQ(levelParameter(GL_TEXTURE_2D, GL_TEXTURE_2D, uploaded.id, GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA8);
        const std::vector<Rgba> texels = texelsOf(GL_TEXTURE_2D, GL_TEXTURE_2D, uploaded.id);
        // Both alphas survive the upload as stored, the first pixel's own value and 0 for the
        // next, so the flag is the only thing that differs between cases.
        EXPECT_EQ(texels[0].a, c.firstAlpha);
        EXPECT_EQ(texels[1].a, 0);
    }
}

// Each name here reaches a real image, yet the Texture gets an object with no image and the mipmap
// filter, since its extension, upper-case, four letters or none, matches no table row.
TEST_F(TextureFiles, NamesOutsideTheTableGetATextureObjectWithoutAnImage)
{
    // Written under textures/ so that, from the working directory bin/ set below,
    // "../textures/noext" reaches the same file.
    saveBitmap(solidBitmap(LARGE, 32, HALF_RED, 0), FIF_PNG, dir.file("textures/noext"));
    const std::string paths[] = {
        dir.file("upper.PNG"),
        dir.file("long.jpeg"),
        dir.file("textures/noext"), // no "." anywhere in the path
        "../textures/noext",        // the last "." is the one of "../"
    };
    saveBitmap(solidBitmap(LARGE, 32, HALF_RED), FIF_PNG, paths[0]);
    saveBitmap(solidBitmap(LARGE, 24, RED), FIF_JPEG, paths[1]);
    const WorkingDirectory cwd(dir.file("bin/"));
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const Uploaded uploaded = uploadFile(path);
        EXPECT_EQ(uploaded.output, "");
        ASSERT_NE(uploaded.id, 0u);
        // Width 0 at level 0 means the object was never given an image.
        EXPECT_EQ(levelParameter(GL_TEXTURE_2D, GL_TEXTURE_2D, uploaded.id, GL_TEXTURE_WIDTH), 0);
        GLint minFilter = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_LINEAR);
    }
}

// A missing file, text that is not an image and an empty file all give id 0, no alpha and no
// output.
TEST_F(TextureFiles, AnImageThatDoesNotLoadGetsNoTextureObjectAndNoMessage)
{
    const std::string paths[] = {
        dir.file("missing.png"),
        dir.write("garbage.png", "not an image at all"),
        dir.write("empty.jpg", ""),
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const Uploaded uploaded = uploadFile(path);
        EXPECT_EQ(uploaded.output, "");
        EXPECT_EQ(uploaded.id, 0u);
        EXPECT_FALSE(uploaded.alpha);
    }
}

// The upload leaves its texture bound, which lets the queries below read its parameters directly.
TEST_F(TextureFiles, ParametersMipmapsAndTheDriversMaximumAnisotropy)
{
    const std::string path = dir.file("params.png");
    saveBitmap(solidBitmap(LARGE, 24, RED), FIF_PNG, path);
    const Uploaded uploaded = uploadFile(path);
    EXPECT_EQ(uploaded.output, "");

    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), uploaded.id);
    const struct {
        GLenum name;
        GLint value;
    } parameters[] = {
        {GL_TEXTURE_WRAP_S, GL_REPEAT},
        {GL_TEXTURE_WRAP_T, GL_REPEAT},
        {GL_TEXTURE_MAG_FILTER, GL_LINEAR},
        {GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR},
    };
    for (const auto& p : parameters) {
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, p.name, &value);
        EXPECT_EQ(value, p.value) << std::hex << p.name;
    }
    GLfloat maximum = 0.0f;
    GLfloat anisotropy = 0.0f;
    // The anisotropy must equal the driver's own maximum, which must itself be above 1 for the
    // check to mean anything.
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maximum);
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
    EXPECT_GT(maximum, 1.0f);
    EXPECT_EQ(anisotropy, maximum);

    GLint smallest = 0;
    // A 64-pixel side halves six times, 64, 32, 16, 8, 4, 2, 1, so level 6 is 1 wide when the full
    // chain exists.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 6, GL_TEXTURE_WIDTH, &smallest);
    EXPECT_EQ(smallest, 1) << "mipmaps down to 1 x 1";
}

// An error left pending before the uploads is reported by the first upload only: two Textures are
// built, yet the output holds one message.
TEST_F(TextureFiles, APendingErrorIsReportedOnceByTheNextUpload)
{
    const std::string path = dir.file("pending.png");
    saveBitmap(solidBitmap(LARGE, 24, RED), FIF_PNG, path);
    // Drains first so the only pending error is the one raised next.
    drainGlErrors();
    glBindBuffer(0x1234, 0); // GL_INVALID_ENUM, left pending
    std::string output;
    {
        OutputCapture capture;
        const Texture first(path, false);
        const Texture second(path, false);
        output = capture.finish();
    }
    EXPECT_EQ(output, mipmapMessage());
}

} // namespace
