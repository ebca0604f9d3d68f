/*
 * Checks that generated sky-box face files, read back and sampled like a cube map, show the sky
 * they were made from. glCubeLookup follows OpenGL's choice of face and coordinates, and the first
 * test checks that cubeFaceDirection inverts it. UploadedCube loads the six files through
 * FreeImage and samples the nearest texel. The parameterised fixture writes a day or night sky
 * into a temporary folder in SetUp. One test then compares random directions with the sky's own
 * colour, and another compares edge texels with their neighbours on the adjacent face.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <FreeImage.h>
#include <gtest/gtest.h>

#include "tests/support/TempDirectory.h"
#include "tools/assetgen/DaySky.h"
#include "tools/assetgen/NightSky.h"
#include "tools/assetgen/Random.h"
#include "tools/assetgen/SkyBox.h"

namespace {

// Where OpenGL's cube-map lookup takes a direction: the face of the major axis, in the order
// of the targets POSITIVE_X, NEGATIVE_X, POSITIVE_Y, NEGATIVE_Y, POSITIVE_Z, NEGATIVE_Z, and
// s = (sc / |ma| + 1) / 2, t = (tc / |ma| + 1) / 2 from OpenGL's cube-map face table.
struct CubeTexel {
    // Index into the six targets in the order listed above, 0 to 5.
    int face;
    float s;
    float t;
};

CubeTexel glCubeLookup(const Vec3& r)
{
    const float ax = std::fabs(r.x);
    const float ay = std::fabs(r.y);
    const float az = std::fabs(r.z);
    int face;
    float sc;
    float tc;
    float ma;
    if (ax >= ay && ax >= az) {
        ma = ax;
        face = r.x > 0.0f ? 0 : 1;
        sc = r.x > 0.0f ? -r.z : r.z;
        tc = -r.y;
    } else if (ay >= az) {
        ma = ay;
        face = r.y > 0.0f ? 2 : 3;
        sc = r.x;
        tc = r.y > 0.0f ? r.z : -r.z;
    } else {
        ma = az;
        face = r.z > 0.0f ? 4 : 5;
        sc = r.z > 0.0f ? r.x : -r.x;
        tc = -r.y;
    }
    return {face, (sc / ma + 1.0f) * 0.5f, (tc / ma + 1.0f) * 0.5f};
}

TEST(CubeFaceTest, EveryTexelDirectionLooksUpItsOwnFaceAndCoordinates)
{
    // CUBE_FACE_FILES must list the faces in target order, because its index is compared with the
    // looked-up face. The s and t values stay off 0 and 1, where a direction lies on an edge
    // shared by two faces.
    for (std::size_t i = 0; i < CUBE_FACE_FILES.size(); ++i) {
        for (const float s : {0.01f, 0.3f, 0.5f, 0.77f, 0.99f}) {
            for (const float t : {0.02f, 0.25f, 0.5f, 0.8f, 0.98f}) {
                const CubeTexel texel = glCubeLookup(cubeFaceDirection(CUBE_FACE_FILES[i].face, s, t));
                EXPECT_EQ(texel.face, static_cast<int>(i)) << CUBE_FACE_FILES[i].fileName << " s " << s << " t " << t;
                EXPECT_NEAR(texel.s, s, 1e-5f) << CUBE_FACE_FILES[i].fileName;
                EXPECT_NEAR(texel.t, t, 1e-5f) << CUBE_FACE_FILES[i].fileName;
            }
        }
    }
}

// The six face files as the show uploads them: FreeImage's rows as they lie in memory, the
// bottom row of the file first, as rows t = 0 upwards; pixels in FreeImage's channel order.
class UploadedCube {
public:
    explicit UploadedCube(const std::string& folder)
    {
        for (const CubeFaceFile& file : CUBE_FACE_FILES) {
            const std::string path = folder + "/" + file.fileName;
            // A file that fails to load is stored as a null pointer; complete() reports it, not
            // the constructor.
            faces_.emplace_back(FreeImage_Load(FreeImage_GetFileType(path.c_str(), 0), path.c_str(), 0));
        }
    }

    bool complete() const
    {
        for (const auto& face : faces_) {
            // Every face must be 24 bits per pixel and SKY_FACE_SIZE square; texel() relies on
            // this for its 3-byte stride and its indexing.
            if (!face || FreeImage_GetBPP(face.get()) != 24 || FreeImage_GetWidth(face.get()) != SKY_FACE_SIZE
                || FreeImage_GetHeight(face.get()) != SKY_FACE_SIZE) {
                return false;
            }
        }
        return true;
    }

    Color texel(int face, int column, int row) const
    {
        const BYTE* pixel = FreeImage_GetScanLine(faces_[static_cast<std::size_t>(face)].get(), row) + 3 * column;
        return {pixel[FI_RGBA_RED] / 255.0f, pixel[FI_RGBA_GREEN] / 255.0f, pixel[FI_RGBA_BLUE] / 255.0f, 1.0f};
    }

    // Nearest texel of the lookup.
    Color sample(const Vec3& direction) const
    {
        const CubeTexel t = glCubeLookup(direction);
        // Floors s or t times the face size and clamps 1.0 to the last texel; for a face 256
        // texels wide, s = 0.6 gives 153.
        auto index = [](float c) { return std::min(SKY_FACE_SIZE - 1, static_cast<int>(c * SKY_FACE_SIZE)); };
        return texel(t.face, index(t.s), index(t.t));
    }

private:
    // Deleter that frees each bitmap through FreeImage when the vector is destroyed.
    struct Unloader {
        void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
    };
    std::vector<std::unique_ptr<FIBITMAP, Unloader>> faces_;
};

float difference(const Color& a, const Color& b)
{
    // Mean absolute difference of red, green and blue; alpha is ignored.
    return (std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b)) / 3.0f;
}

Vec3 texelDirection(int face, float column, float row)
{
    // Gives the direction through a texel's centre. A column or row of -1 or SKY_FACE_SIZE names a
    // point one texel past the edge, whose direction lands on the neighbouring face.
    return cubeFaceDirection(CUBE_FACE_FILES[static_cast<std::size_t>(face)].face, (column + 0.5f) / SKY_FACE_SIZE,
        (row + 0.5f) / SKY_FACE_SIZE);
}

struct SkyCase {
    const char* name;
    std::unique_ptr<Sky> (*make)();
};

void PrintTo(const SkyCase& sky, std::ostream* out) { *out << sky.name; }

class SkyBoxFilesTest : public ::testing::TestWithParam<SkyCase> {
protected:
    void SetUp() override
    {
        // The sky is made, written and loaded before each test. The assertion stops the test body
        // from running when the files are incomplete, so the bodies can index the faces freely.
        sky_ = GetParam().make();
        writeSkyBox(*sky_, folder_.path() + "/sky");
        cube_ = std::make_unique<UploadedCube>(folder_.path() + "/sky");
        ASSERT_TRUE(cube_->complete()) << "six 24-bit faces of " << SKY_FACE_SIZE << " pixels";
    }

    TempDirectory folder_;
    std::unique_ptr<Sky> sky_;
    std::unique_ptr<UploadedCube> cube_;
};

TEST_P(SkyBoxFilesTest, SampledLikeACubeMapTheFacesShowTheSkyOfEachDirection)
{
    // A fixed seed makes the 4000 directions the same on every run.
    Random random(7);
    float total = 0.0f;
    const int samples = 4000;
    for (int i = 0; i < samples; ++i) {
        const Vec3 direction = Vec3{random.uniform(-1.0f, 1.0f), random.uniform(-1.0f, 1.0f), random.uniform(-1.0f, 1.0f)}.normalized();
        total += difference(cube_->sample(direction), sky_->colour(direction));
    }
    // The mean difference over all samples must stay under 0.01 per channel.
    EXPECT_LT(total / samples, 0.01f);
    // The zenith lies on top.jpg, the nadir on bottom.jpg.
    EXPECT_LT(difference(cube_->texel(2, SKY_FACE_SIZE / 2, SKY_FACE_SIZE / 2), sky_->colour({0.0f, 1.0f, 0.0f})), 0.02f);
    EXPECT_LT(difference(cube_->texel(3, SKY_FACE_SIZE / 2, SKY_FACE_SIZE / 2), sky_->colour({0.0f, -1.0f, 0.0f})), 0.02f);
}

TEST_P(SkyBoxFilesTest, EdgeTexelsMatchTheirNeighboursOnTheAdjacentFace)
{
    // Inside a face, the mean step between neighbouring texels of the edge rows and columns.
    float insideTotal = 0.0f;
    // Sums of the differences from each edge texel to its neighbour across the edge and to its
    // neighbour inwards; both are divided by count at the end.
    float acrossTotal = 0.0f;
    int count = 0;
    const int last = SKY_FACE_SIZE - 1;
    for (int face = 0; face < 6; ++face) {
        for (int i = 0; i < SKY_FACE_SIZE; ++i) {
            // Each edge texel, the texel one step further out (on the neighbouring face, where
            // the lookup takes its direction), and the one a step inwards.
            const struct {
                int column, row;
                float outColumn, outRow;
                int inColumn, inRow;
            } edges[4] = {
                {0, i, -1.0f, static_cast<float>(i), 1, i},
                {last, i, static_cast<float>(SKY_FACE_SIZE), static_cast<float>(i), last - 1, i},
                {i, 0, static_cast<float>(i), -1.0f, i, 1},
                {i, last, static_cast<float>(i), static_cast<float>(SKY_FACE_SIZE), i, last - 1},
            };
            // The four entries are the left column, the right column, row 0 at the bottom, and the
            // top row.
            for (const auto& e : edges) {
                const Color edge = cube_->texel(face, e.column, e.row);
                const Vec3 beyond = texelDirection(face, e.outColumn, e.outRow);
                // Checks the test itself: if the outward point stayed on this face, the across sum
                // would measure an inside step.
                ASSERT_NE(glCubeLookup(beyond).face, face);
                acrossTotal += difference(edge, cube_->sample(beyond));
                insideTotal += difference(edge, cube_->texel(face, e.inColumn, e.inRow));
                ++count;
            }
        }
    }
    // count is 6 * 4 * SKY_FACE_SIZE. Across a face edge, the mean step may be at most 1.5 times
    // the inside mean plus a 0.004 margin.
    EXPECT_LE(acrossTotal / count, 1.5f * insideTotal / count + 0.004f);
}

// Each case builds a fresh sky; the name generator makes day and night the test suffixes.
INSTANTIATE_TEST_SUITE_P(Skies, SkyBoxFilesTest,
    ::testing::Values(SkyCase{"day", [] { return std::unique_ptr<Sky>(new DaySky); }},
        SkyCase{"night", [] { return std::unique_ptr<Sky>(new NightSky); }}),
    [](const ::testing::TestParamInfo<SkyCase>& tested) { return std::string(tested.param.name); });

}
