// The leaf image is shown once per card: the leaves stay off its border and still fill the card.
#include <gtest/gtest.h>

#include "tools/assetgen/TreeTextures.h"

TEST(LeafImageTest, LeavesStayInsideATransparentBorderAndFillTheMiddle)
{
    const Image image = paintLeaves();
    ASSERT_EQ(image.width(), TREE_TEXTURE_SIZE);
    ASSERT_EQ(image.height(), TREE_TEXTURE_SIZE);
    constexpr int BORDER = 2;
    int covered = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const float alpha = image.at(x, y).a;
            const bool onBorder = x < BORDER || y < BORDER || x >= image.width() - BORDER || y >= image.height() - BORDER;
            if (onBorder) {
                ASSERT_EQ(alpha, 0.0f) << "pixel " << x << ", " << y;
            }
            covered += alpha > 0.5f ? 1 : 0;
        }
    }
    const double share = static_cast<double>(covered) / (image.width() * image.height());
    EXPECT_GT(share, 0.4);
    EXPECT_LT(share, 0.85) << "gaps between the leaves";
}
