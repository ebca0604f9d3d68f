// Geometry of the tree: tapered tubes for trunk and branches, two-sided cards for the leaves.
#include "tools/assetgen/TreeModel.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "tools/fbxwriter/FbxWriter.h"

namespace {

using fbx::Double2;
using fbx::Double3;
using fbxwriter::MeshDescription;

constexpr double PI = 3.14159265358979323846;
// Material slots stored once per triangle; they index the node's material list, which treeScene
// fills in the order Bark, Leaves, so these values must follow that order.
constexpr int BARK = 0;
constexpr int LEAVES = 1;

Double3 add(const Double3& a, const Double3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Double3 scaled(const Double3& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
Double3 cross(const Double3& a, const Double3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Double3 normalized(const Double3& a)
{
    const double length = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    return scaled(a, 1.0 / length);
}

// Appends one triangle with its per-corner normals, UV indices and material.
void addTriangle(MeshDescription& mesh, const int (&points)[3], const Double3 (&normals)[3], const int (&uvs)[3],
                 int material)
{
    // Normals and UV indices are appended once per corner, in the same order as the polygon's
    // points, so entry i of each array lines up with polygon corner i; the material is one entry
    // per polygon.
    mesh.polygons.push_back({points[0], points[1], points[2]});
    for (int c = 0; c < 3; ++c) {
        mesh.normals.push_back(normals[c]);
        mesh.uvIndices.push_back(uvs[c]);
    }
    mesh.materialIndices.push_back(material);
}

// A tube from `from` to `to` whose radius goes from r0 to r1, closed at both ends, facing out.
void addTube(MeshDescription& mesh, const Double3& from, const Double3& to, double r0, double r1, int sides,
             int segments)
{
    // The axis is kept unnormalised so that adding axis times t walks exactly from `from` (t = 0)
    // to `to` (t = 1).
    const Double3 axis = add(to, scaled(from, -1.0));
    const double length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    const Double3 d = scaled(axis, 1.0 / length);
    // The helper must not be parallel to d, or its cross product with d would vanish; for a nearly
    // vertical tube such as the trunk (d = +y), z is used instead of y.
    const Double3 helper = std::fabs(d[1]) > 0.9 ? Double3{0.0, 0.0, 1.0} : Double3{0.0, 1.0, 0.0};
    const Double3 u = normalized(cross(helper, d));
    // d and u are unit length and perpendicular, so v needs no normalising, and u × v gives d,
    // which makes (u, v, d) right-handed.
    const Double3 v = cross(d, u);
    // Offsets of this tube's first point and UV, so its indices stay correct when several tubes
    // and cards share one mesh.
    const int firstPoint = static_cast<int>(mesh.controlPoints.size());
    const int firstUV = static_cast<int>(mesh.uvs.size());
    std::vector<Double3> radials;
    for (int k = 0; k < sides; ++k) {
        const double angle = 2.0 * PI * k / sides;
        radials.push_back(add(scaled(u, std::cos(angle)), scaled(v, std::sin(angle))));
    }
    // segments + 1 rings of `sides` points each; the trunk's 12 sides and 8 segments give 9 rings
    // and 108 points.
    for (int i = 0; i <= segments; ++i) {
        const double t = static_cast<double>(i) / segments;
        const Double3 centre = add(from, scaled(axis, t));
        const double radius = r0 + (r1 - r0) * t;
        for (int k = 0; k < sides; ++k) {
            mesh.controlPoints.push_back(add(centre, scaled(radials[static_cast<size_t>(k)], radius)));
        }
        // Each ring gets sides + 1 UVs but only `sides` points: the seam column is duplicated in
        // UV space so that it can run from u = 0 to u = 1 while the points wrap round.
        for (int k = 0; k <= sides; ++k) {
            // The bark repeats about every 40 units along the tube.
            mesh.uvs.push_back({static_cast<double>(k) / sides, t * length / 40.0});
        }
    }
    // A cone's surface normal leans toward its narrow end.
    const Double3 lean = scaled(d, (r0 - r1) / length);
    for (int i = 0; i < segments; ++i) {
        for (int k = 0; k < sides; ++k) {
            // k1 wraps the last side back to point 0 of the ring, closing the tube.
            const int k1 = (k + 1) % sides;
            const int a = firstPoint + i * sides + k;
            const int b = firstPoint + i * sides + k1;
            const int c = firstPoint + (i + 1) * sides + k1;
            const int e = firstPoint + (i + 1) * sides + k;
            // UV rows have a stride of sides + 1, and ua + 1 never wraps, so the last quad reaches
            // the seam column at u = 1. uc is column k + 1 on the next ring, and uc - 1 is column
            // k.
            const int ua = firstUV + i * (sides + 1) + k;
            const int uc = firstUV + (i + 1) * (sides + 1) + k + 1;
            // Normals depend only on the column, because the lean is the same along the whole
            // tube. For the trunk, (10 - 4) / 115 ≈ 0.052 of d is added to each radial direction
            // before normalising.
            const Double3 na = normalized(add(radials[static_cast<size_t>(k)], lean));
            const Double3 nb = normalized(add(radials[static_cast<size_t>(k1)], lean));
            // The quad a, b, c, e is split along a-c. The corners run round the axis from u toward
            // v, and u × v = d, so each face's normal points outward.
            addTriangle(mesh, {a, b, c}, {na, nb, nb}, {ua, ua + 1, uc}, BARK);
            addTriangle(mesh, {a, c, e}, {na, nb, na}, {ua, uc, uc - 1}, BARK);
        }
    }
    // Each end is a fan about its centre over the end ring's points, wound so that the ring's edges
    // run against the wall's: the tube is a closed surface, as a modeller's trunk is.
    const int capUV = static_cast<int>(mesh.uvs.size());
    // One centre UV plus a circle of `sides` UVs, shared by both end caps.
    mesh.uvs.push_back({0.5, 0.5});
    for (int k = 0; k < sides; ++k) {
        const double angle = 2.0 * PI * k / sides;
        mesh.uvs.push_back({0.5 + 0.5 * std::cos(angle), 0.5 + 0.5 * std::sin(angle)});
    }
    const int bottomCentre = static_cast<int>(mesh.controlPoints.size());
    // The two end centres are appended after every ring, at bottomCentre and bottomCentre + 1.
    mesh.controlPoints.push_back(from);
    mesh.controlPoints.push_back(to);
    const int topCentre = bottomCentre + 1;
    // The start of the last ring, the one at `to`.
    const int topRing = firstPoint + segments * sides;
    const Double3 down = scaled(d, -1.0);
    for (int k = 0; k < sides; ++k) {
        const int k1 = (k + 1) % sides;
        // The bottom fan lists k1 before k, so its winding runs against the top's and faces -d.
        // The caps use flat axis normals, not the lean.
        addTriangle(mesh, {bottomCentre, firstPoint + k1, firstPoint + k}, {down, down, down},
                    {capUV, capUV + 1 + k1, capUV + 1 + k}, BARK);
        addTriangle(mesh, {topCentre, topRing + k, topRing + k1}, {d, d, d}, {capUV, capUV + 1 + k, capUV + 1 + k1},
                    BARK);
    }
}

// A card centred on `centre` spanning +-right and +-up, seen from both sides.
void addCard(MeshDescription& mesh, const Double3& centre, const Double3& right, const Double3& up)
{
    // p and t are the card's first point and first UV, so the four triangles can index the points
    // and UVs appended next.
    const int p = static_cast<int>(mesh.controlPoints.size());
    const int t = static_cast<int>(mesh.uvs.size());
    // Corners go from -right-up to +right-up, in the same order as the UVs (0,0), (1,0), (1,1),
    // (0,1). The card is 2|right| by 2|up|, for example 130 by 100 for the crossed cards.
    mesh.controlPoints.push_back(add(centre, scaled(add(right, up), -1.0)));
    mesh.controlPoints.push_back(add(centre, add(right, scaled(up, -1.0))));
    mesh.controlPoints.push_back(add(centre, add(right, up)));
    mesh.controlPoints.push_back(add(centre, add(scaled(right, -1.0), up)));
    mesh.uvs.insert(mesh.uvs.end(), {Double2{0.0, 0.0}, Double2{1.0, 0.0}, Double2{1.0, 1.0}, Double2{0.0, 1.0}});
    // The front triangles wind counter-clockwise about right × up. The rear pair reuses the same
    // points and UVs in reverse order with the negated normal, so one triangle of each pair faces
    // each side.
    const Double3 front = normalized(cross(right, up));
    const Double3 rear = scaled(front, -1.0);
    addTriangle(mesh, {p, p + 1, p + 2}, {front, front, front}, {t, t + 1, t + 2}, LEAVES);
    addTriangle(mesh, {p, p + 2, p + 3}, {front, front, front}, {t, t + 2, t + 3}, LEAVES);
    addTriangle(mesh, {p, p + 2, p + 1}, {rear, rear, rear}, {t, t + 2, t + 1}, LEAVES);
    addTriangle(mesh, {p, p + 3, p + 2}, {rear, rear, rear}, {t, t + 3, t + 2}, LEAVES);
}

// Only the name and file name are set; every other field keeps its default.
fbxwriter::TextureDescription fileTexture(const std::string& name, const std::string& fileName)
{
    fbxwriter::TextureDescription t;
    t.name = name;
    t.fileName = fileName;
    return t;
}

// Writes binary FBX 7.4 with compressed arrays. A failure is only reported, not thrown, so the
// next file is still written and main's exception handler does not see it.
void write(const std::string& path, const fbxwriter::SceneDescription& scene)
{
    fbxwriter::WriteOptions options;
    options.version = 7400;
    options.compressArrays = true;
    if (!fbxwriter::writeSceneFile(path, scene, options)) {
        std::fprintf(stderr, "Cannot write %s\n", path.c_str());
    }
}

} // namespace

fbxwriter::SceneDescription treeScene()
{
    MeshDescription mesh;
    mesh.name = "Tree";
    // The trunk runs along +y from 0 to 115, with a radius of 10 at the base and 4 at the top.
    addTube(mesh, {0.0, 0.0, 0.0}, {0.0, 115.0, 0.0}, 10.0, 4.0, 12, 8);
    for (int b = 0; b < 4; ++b) {
        // Branches are 90 degrees apart, offset by 0.4 rad, and start 60, 70, 80 and 90 units up.
        // Branch 0 ends at about (38.7, 98, 16.4). Each base lies on the trunk's axis, inside the
        // trunk.
        const double angle = PI / 2.0 * b + 0.4;
        const double height = 60.0 + 10.0 * b;
        const Double3 base{0.0, height, 0.0};
        const Double3 tip{42.0 * std::cos(angle), height + 38.0, 42.0 * std::sin(angle)};
        addTube(mesh, base, tip, 3.5, 1.2, 6, 3);
    }
    // Leaves: four crossed upright cards through the trunk, then three rings of tilted cards.
    for (int c = 0; c < 4; ++c) {
        // Angles are 0, 45, 90 and 135 degrees. Since each card is two-sided and passes through
        // the axis, the four cards make eight fins spanning heights 78 to 178.
        const double angle = PI / 4.0 * c;
        addCard(mesh, {0.0, 128.0, 0.0}, {65.0 * std::cos(angle), 0.0, 65.0 * std::sin(angle)}, {0.0, 50.0, 0.0});
    }
    const double ringHeights[3] = {95.0, 125.0, 152.0};
    const double ringRadii[3] = {40.0, 36.0, 22.0};
    for (int ring = 0; ring < 3; ++ring) {
        for (int c = 0; c < 8; ++c) {
            // Each ring is turned a further 0.39 rad so that its cards fall between those of the
            // ring below.
            const double angle = PI / 4.0 * c + ring * 0.39;
            const Double3 outward{std::cos(angle), 0.0, std::sin(angle)};
            const Double3 tangent{-std::sin(angle), 0.0, std::cos(angle)};
            const Double3 centre = add(scaled(outward, ringRadii[ring]), {0.0, ringHeights[ring], 0.0});
            // Tilted 35 degrees outward from upright.
            const Double3 up = add(scaled(outward, 28.0 * std::sin(35.0 * PI / 180.0)),
                                   {0.0, 28.0 * std::cos(35.0 * PI / 180.0), 0.0});
            // The card's half-width runs along the horizontal tangent and its half-height, 28
            // long, along the tilted up vector, giving 56-by-56 cards.
            addCard(mesh, centre, scaled(tangent, 28.0), up);
        }
    }

    fbxwriter::MaterialDescription bark;
    bark.name = "Bark";
    bark.diffuseColor = {0.45, 0.32, 0.2};
    // The texture paths are relative to the assets folder, and they match where main has
    // writeTreeTextures paint bark.png and leaves.png.
    bark.diffuseTextures.push_back(fileTexture("BarkTexture", "textures/tree/bark.png"));
    fbxwriter::MaterialDescription leaves;
    leaves.name = "Leaves";
    leaves.diffuseColor = {0.25, 0.5, 0.2};
    leaves.diffuseTextures.push_back(fileTexture("LeavesTexture", "textures/tree/leaves.png"));

    fbxwriter::NodeDescription node;
    node.name = "Tree";
    // mesh and materials are indices into scene.meshes and scene.materials as filled below: mesh 0
    // is the tree, and materials 0 and 1 are bark and leaves.
    node.mesh = 0;
    node.materials = {0, 1};

    fbxwriter::SceneDescription scene;
    scene.meshes.push_back(std::move(mesh));
    scene.materials = {bark, leaves};
    scene.nodes.push_back(node);
    return scene;
}

fbxwriter::SceneDescription colliderScene()
{
    MeshDescription box;
    box.name = "Collider";
    const double r = 12.0;
    const double top = 115.0;
    // Bit 0 of i picks x, bit 1 picks y and bit 2 picks z; for example, i = 5 gives (12, 0, 12). A
    // half-width of 12 encloses the trunk's base radius of 10, and the top matches the trunk's
    // height.
    for (int i = 0; i < 8; ++i) {
        box.controlPoints.push_back({(i & 1) ? r : -r, (i & 2) ? top : 0.0, (i & 4) ? r : -r});
    }
    // Two triangles per face, counter-clockwise seen from outside.
    box.polygons = {{0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}, {0, 1, 5}, {0, 5, 4},
                    {2, 6, 7}, {2, 7, 3}, {0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}};
    // The collider has no materials, normals or UVs; its mesh holds only points and polygons.
    fbxwriter::NodeDescription node;
    node.name = "Collider";
    node.mesh = 0;
    fbxwriter::SceneDescription scene;
    scene.meshes.push_back(std::move(box));
    scene.nodes.push_back(node);
    return scene;
}

void writeTreeModels(const std::string& meshesDirectory)
{
    const std::filesystem::path folder = std::filesystem::path(meshesDirectory) / "tree";
    // Passing an error code keeps create_directories from throwing; if the folder cannot be made,
    // the write calls report it.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    write((folder / "tree.fbx").string(), treeScene());
    write((folder / "collider.fbx").string(), colliderScene());
}
