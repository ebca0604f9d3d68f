// The process-wide texture cache: one object per key, insert-on-miss lookups, failed images
// kept, layered keys. Every test uses paths of its own, since the cache outlives the tests.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/src/texture/TextureManager.h"
#include "tests/gl/GlFixtures.h"
#include "tests/gl/ImageFiles.h"
#include "tests/support/OutputCapture.h"
#include "tests/support/TempDirectory.h"

namespace {

constexpr PixelColour RED = {255, 0, 0, 255};

// Each test writes its images into a temporary directory of its own, so its paths are new to the
// shared cache.
class TextureCache : public ::testing::Test {
protected:
    // Writes a 64 x 64 24-bit red PNG and returns its full path, which is the key the cache sees.
    std::string image(const std::string& name)
    {
        const std::string path = dir.file(name);
        saveBitmap(solidBitmap(64, 24, RED), FIF_PNG, path);
        return path;
    }

    TextureManager* cache = TextureManager::instance();
    TempDirectory dir;
};

TEST_F(TextureCache, InstanceIsTheProcessWidePointer)
{
    EXPECT_NE(cache, nullptr);
    EXPECT_EQ(cache, TEXTURE_MANAGER_INSTANCE);
    EXPECT_EQ(TextureManager::instance(), cache);
}

TEST_F(TextureCache, OnePathGivesOneTextureWhicheverLoadComesLater)
{
    const std::string path = image("once.png");
    cache->load(path);
    Texture* first = cache->get(path);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->id(), 0u);
    cache->load(path);
    cache->loadCubeMap(path); // cube maps share the map: the key is taken
    EXPECT_EQ(cache->get(path), first);
}

// A get on an unknown key stores null under it; the later load then finds the key taken and builds
// nothing, and the layered lookup behaves the same way.
TEST_F(TextureCache, GetBeforeLoadInsertsNullAndTheLaterLoadCreatesNothing)
{
    const std::string path = image("early.png");
    EXPECT_EQ(cache->get(path), nullptr);
    cache->load(path);
    EXPECT_EQ(cache->get(path), nullptr);

    const std::string key = TextureManager::layeredKey({path});
    EXPECT_EQ(cache->getLayered(key), nullptr);
    cache->loadLayered({path});
    EXPECT_EQ(cache->getLayered(key), nullptr);
}

// The file is missing at the first load, which still stores a Texture with id 0; writing the file
// afterwards changes neither the entry nor its id.
TEST_F(TextureCache, AnImageThatFailedStaysCachedAndIsNotTriedAgain)
{
    const std::string path = dir.file("late.png");
    cache->load(path);
    Texture* failed = cache->get(path);
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->id(), 0u);

    image("late.png");
    cache->load(path);
    EXPECT_EQ(cache->get(path), failed);
    EXPECT_EQ(failed->id(), 0u);
}

TEST_F(TextureCache, LayeredKeysJoinTheNamesSoSplitAndJoinedNamesShareASet)
{
    EXPECT_EQ(TextureManager::layeredKey({}), "Layered");
    // The key is "Layered" followed by the names run together, so {x, "y.png"} and {x + "y.png"}
    // give the same key and the second load finds the first set.
    EXPECT_EQ(TextureManager::layeredKey({"a.png", "b.png"}), "Layereda.pngb.png");

    const std::string x = image("x.png");
    cache->loadLayered({x, "y.png"});
    const std::string key = "Layered" + x + "y.png";
    LayeredTexture* split = cache->getLayered(key);
    ASSERT_NE(split, nullptr);
    cache->loadLayered({x + "y.png"});
    EXPECT_EQ(cache->getLayered(key), split);

    const std::vector<Texture*> textures = split->textures();
    ASSERT_EQ(textures.size(), 2u);
    EXPECT_NE(textures[0]->id(), 0u);
    EXPECT_EQ(textures[1]->id(), 0u) << "a name whose image does not load keeps its place";
}

// Each name in a layered set gets a Texture of its own, even a name given twice, and none is taken
// from or put into the plain cache.
TEST_F(TextureCache, LayeredTexturesAreTheirOwnAndNeverEnterTheCache)
{
    const std::string plain = image("plain.png");
    cache->load(plain);
    cache->loadLayered({plain, plain});
    const std::vector<Texture*> layered = cache->getLayered(TextureManager::layeredKey({plain, plain}))->textures();
    ASSERT_EQ(layered.size(), 2u);
    EXPECT_NE(layered[0], layered[1]);
    EXPECT_NE(layered[0], cache->get(plain));
    EXPECT_NE(layered[0]->id(), cache->get(plain)->id()) << "decoded and uploaded again";

    const std::string onlyLayered = image("only-layered.png");
    cache->loadLayered({onlyLayered});
    // Only the layered key was stored, so the plain lookup finds nothing here.
    EXPECT_EQ(cache->get(onlyLayered), nullptr);
}

} // namespace
