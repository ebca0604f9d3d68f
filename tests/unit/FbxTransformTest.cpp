// Global transforms of nodes against hand-worked translation, Euler XYZ rotation and scaling.
#include <gtest/gtest.h>

#include "tests/unit/FbxImport.h"
#include "tools/fbxwriter/FbxWriter.h"

namespace {

using fbx::Double3;
using fbxwriter::TransformDescription;

// Absolute tolerance per component; decomposing degree angles through trigonometry leaves errors
// far below it.
constexpr double TOLERANCE = 1e-9;

// Checks each component separately, so a failure names both the quantity and the axis index.
void expectNear(const Double3& actual, const Double3& expected, const char* what)
{
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(actual[static_cast<size_t>(i)], expected[static_cast<size_t>(i)], TOLERANCE) << what << " " << i;
    }
}

// local is what gets written; translation, rotation and scaling are what decomposing the global
// matrix must give, with rotation as XYZ Euler angles in degrees.
struct TransformCase {
    const char* name;
    TransformDescription local;
    Double3 translation;
    Double3 rotation;
    Double3 scaling;
};

// gtest calls PrintTo to show a parameter on failure; printing only the name keeps the whole
// struct out of the message.
void PrintTo(const TransformCase& c, std::ostream* os) { *os << c.name; }

// Pivots, offsets, pre- and post-rotation and the rotation order keep their TransformDescription
// defaults.
TransformDescription make(Double3 t, Double3 r, Double3 s)
{
    TransformDescription d;
    d.translation = t;
    d.rotation = r;
    d.scaling = s;
    return d;
}

std::vector<TransformCase> cases()
{
    std::vector<TransformCase> list;
    list.push_back({"TranslationAndScale", make({1, 2, 3}, {0, 0, 0}, {2, 2, 2}), {1, 2, 3}, {0, 0, 0}, {2, 2, 2}});
    list.push_back({"OneAxis", make({0, 0, 0}, {90, 0, 0}, {1, 1, 1}), {0, 0, 0}, {90, 0, 0}, {1, 1, 1}});
    // Non-uniform scale with a three-axis rotation: the decomposition must recover distinct angles
    // and distinct scale factors together.
    list.push_back({"ThreeAxes", make({0, 0, 0}, {30, 45, 60}, {1, 2, 3}), {0, 0, 0}, {30, 45, 60}, {1, 2, 3}});
    // Y first, then X: Rx(90) Ry(90) equals Rz(90) Rx(90), that is XYZ angles (90, 0, 90).
    TransformCase order{"RotationOrderYXZ", make({0, 0, 0}, {90, 90, 0}, {1, 1, 1}), {0, 0, 0}, {90, 0, 90}, {1, 1, 1}};
    order.local.rotationOrder = 3;
    list.push_back(order);
    // Rpre R = Rz(90) Rx(90).
    TransformCase pre{"PreRotation", make({0, 0, 0}, {90, 0, 0}, {1, 1, 1}), {0, 0, 0}, {90, 0, 90}, {1, 1, 1}};
    pre.local.preRotation = {0, 0, 90};
    list.push_back(pre);
    // Post-rotation is applied inverted, so a post-rotation of 90 about Z reads back as -90.
    TransformCase post{"PostRotationInverted", make({0, 0, 0}, {0, 0, 0}, {1, 1, 1}), {0, 0, 0}, {0, 0, -90}, {1, 1, 1}};
    post.local.postRotation = {0, 0, 90};
    list.push_back(post);
    // Rp R Rp^-1 keeps the pivot in place: t = p - R p = (1, 0, 0) - (0, 1, 0).
    TransformCase pivot{"RotationPivot", make({0, 0, 0}, {0, 0, 90}, {1, 1, 1}), {1, -1, 0}, {0, 0, 90}, {1, 1, 1}};
    pivot.local.rotationPivot = {1, 0, 0};
    list.push_back(pivot);
    // The rotation offset adds to the translation without turning: (1, 0, 0) + (0, 5, 0) = (1, 5,
    // 0).
    TransformCase offset{"RotationOffset", make({1, 0, 0}, {0, 0, 90}, {1, 1, 1}), {1, 5, 0}, {0, 0, 90}, {1, 1, 1}};
    offset.local.rotationOffset = {0, 5, 0};
    list.push_back(offset);
    // Sp S Sp^-1: t = p - S p.
    TransformCase scalePivot{"ScalingPivot", make({0, 0, 0}, {0, 0, 0}, {2, 2, 2}), {-1, -1, -1}, {0, 0, 0}, {2, 2, 2}};
    scalePivot.local.scalingPivot = {1, 1, 1};
    list.push_back(scalePivot);
    // The scaling offset comes after the rotation, so it turns with it: Rz(90) (3, 0, 0).
    TransformCase scaleOffset{"ScalingOffset", make({0, 0, 0}, {0, 0, 90}, {2, 2, 2}), {0, 3, 0}, {0, 0, 90}, {2, 2, 2}};
    scaleOffset.local.scalingOffset = {3, 0, 0};
    list.push_back(scaleOffset);
    return list;
}

class FbxTransformTest : public testing::TestWithParam<TransformCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, FbxTransformTest, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<TransformCase>& param) {
                             return std::string(param.param.name);
                         });

// parent is an index into scene.nodes; -1 makes the node a child of the root.
fbxwriter::NodeDescription node(const std::string& name, int parent, TransformDescription transform)
{
    fbxwriter::NodeDescription n;
    n.name = name;
    n.parent = parent;
    n.transform = transform;
    return n;
}

} // namespace

TEST_P(FbxTransformTest, GlobalTransformDecomposes)
{
    fbxwriter::SceneDescription scene;
    scene.nodes = {node("N", -1, GetParam().local)};
    // Default WriteOptions: transforms are checked in the writer's default format only.
    const FbxImport imported = FbxImport::bytes(fbxwriter::writeScene(scene, {}));
    ASSERT_TRUE(imported.ok()) << imported.status();
    const fbx::AffineMatrix global = imported.node("N")->evaluateGlobalTransform();
    expectNear(global.translation(), GetParam().translation, "translation");
    expectNear(global.rotation(), GetParam().rotation, "rotation");
    expectNear(global.scaling(), GetParam().scaling, "scaling");
    // None of these cases mixes non-uniform scale with a parent, so the matrix must rebuild from
    // its decomposed parts.
    EXPECT_TRUE(global.rebuildsFromParts());
}

// Each node's global is its parent's global times its own local, applied from P down to G.
TEST(FbxTransformChainTest, ParentsApplyFromTheRootDown)
{
    fbxwriter::SceneDescription scene;
    scene.nodes = {node("P", -1, make({10, 0, 0}, {0, 90, 0}, {2, 2, 2})),
                   node("C", 0, make({0, 0, 5}, {0, 0, 0}, {1, 1, 1})),
                   node("G", 1, make({1, 0, 0}, {0, 0, 90}, {0.5, 0.5, 0.5}))};
    const FbxImport imported = FbxImport::bytes(fbxwriter::writeScene(scene, {}));
    ASSERT_TRUE(imported.ok()) << imported.status();
    // C: P maps (0, 0, 5) through scale 2 and Ry(90) to (10, 0, 0), plus P's (10, 0, 0).
    const fbx::AffineMatrix c = imported.node("C")->evaluateGlobalTransform();
    expectNear(c.translation(), {20, 0, 0}, "C translation");
    expectNear(c.rotation(), {0, 90, 0}, "C rotation");
    expectNear(c.scaling(), {2, 2, 2}, "C scaling");
    // G: (1, 0, 0) scaled to (2, 0, 0) turns to (0, 0, -2); Ry(90) Rz(90) is XYZ (90, 0, 90).
    const fbx::AffineMatrix g = imported.node("G")->evaluateGlobalTransform();
    expectNear(g.translation(), {20, 0, -2}, "G translation");
    expectNear(g.rotation(), {90, 0, 90}, "G rotation");
    // G's scale is P's 2 times its own 0.5, giving 1.
    expectNear(g.scaling(), {1, 1, 1}, "G scaling");
}

// Despite pre- and post-rotation, a pivot, an offset and a non-default order under a rotated
// parent, uniform scales leave no shear, so T * R(XYZ) * S must reproduce the global matrix.
TEST(FbxTransformChainTest, PartsRebuildTheMatrixAsTranslationRotationXyzScale)
{
    TransformDescription local = make({4, -2, 7}, {10, -35, 70}, {1.5, 1.5, 1.5});
    local.preRotation = {5, 10, 15};
    local.postRotation = {-20, 0, 30};
    local.rotationPivot = {1, 2, 3};
    local.rotationOffset = {-1, 0, 2};
    local.rotationOrder = 4;
    fbxwriter::SceneDescription scene;
    scene.nodes = {node("P", -1, make({1, 1, 1}, {0, 0, 45}, {2, 2, 2})), node("N", 0, local)};
    const FbxImport imported = FbxImport::bytes(fbxwriter::writeScene(scene, {}));
    ASSERT_TRUE(imported.ok()) << imported.status();
    const fbx::AffineMatrix global = imported.node("N")->evaluateGlobalTransform();
    const fbx::AffineMatrix rebuilt = fbx::AffineMatrix::translation(global.translation()) *
                                      fbx::AffineMatrix::rotation(global.rotation(), fbx::RotationOrder::XYZ) *
                                      fbx::AffineMatrix::scaling(global.scaling());
    // All sixteen entries are compared, including the bottom row.
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(rebuilt.at(r, c), global.at(r, c), TOLERANCE) << r << ", " << c;
        }
    }
}

// The parent's scale of 3 on Y acts after C's 45 degree turn, stretching the rotated axes unevenly
// into a shear that no T R S product can express.
TEST(FbxTransformChainTest, ARotatedChildOfANonUniformlyScaledParentIsShearedAndDoesNotRebuild)
{
    fbxwriter::SceneDescription scene;
    scene.nodes = {node("P", -1, make({0, 0, 0}, {0, 0, 0}, {1, 3, 1})),
                   node("C", 0, make({2, 0, 0}, {0, 0, 45}, {1, 1, 1})),
                   node("U", 0, make({0, 1, 0}, {0, 0, 90}, {1, 1, 1}))};
    const FbxImport imported = FbxImport::bytes(fbxwriter::writeScene(scene, {}));
    ASSERT_TRUE(imported.ok()) << imported.status();
    EXPECT_TRUE(imported.node("P")->evaluateGlobalTransform().rebuildsFromParts());
    // A quarter turn only swaps the axes the scale acts on.
    EXPECT_TRUE(imported.node("U")->evaluateGlobalTransform().rebuildsFromParts());
    EXPECT_FALSE(imported.node("C")->evaluateGlobalTransform().rebuildsFromParts());
}
