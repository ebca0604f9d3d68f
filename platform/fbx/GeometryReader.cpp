// Mesh records: vertices, polygon corners (the last corner stored as ~index) and layer elements.
#include "platform/fbx/GeometryReader.h"

#include <algorithm>
#include <unordered_map>

namespace fbx {

namespace {

// The mapping names files write; false for any other.
bool mappingMode(const std::string& s, MappingMode& out)
{
    // Three spellings map to control-point mapping. Matching is exact and case-sensitive.
    static const struct {
        const char* name;
        MappingMode mode;
    } NAMES[] = {{"ByVertice", MappingMode::ByControlPoint},        {"ByVertex", MappingMode::ByControlPoint},
                 {"ByControlPoint", MappingMode::ByControlPoint},   {"ByPolygonVertex", MappingMode::ByPolygonVertex},
                 {"ByPolygon", MappingMode::ByPolygon},             {"ByEdge", MappingMode::ByEdge},
                 {"AllSame", MappingMode::AllSame},                 {"NoMappingInformation", MappingMode::None}};
    for (const auto& entry : NAMES) {
        if (s == entry.name) {
            out = entry.mode;
            return true;
        }
    }
    return false;
}

// Files write "Index" for what is read as index-to-direct.
bool referenceMode(const std::string& s, ReferenceMode& out)
{
    // Any other text, the empty text included, is refused.
    if (s == "Direct") {
        out = ReferenceMode::Direct;
    } else if (s == "IndexToDirect" || s == "Index") {
        out = ReferenceMode::IndexToDirect;
    } else {
        return false;
    }
    return true;
}

// Each element id's position in its list; the first element wins when ids repeat.
using ElementIds = std::unordered_map<int64_t, int>;

// Fills one MeshGeometry in a fixed order. Control points come first, then polygons, whose counts
// the layer elements are checked against, then the elements and layers. Errors go into the
// caller's string. The id maps built while reading elements are what readLayer resolves layer
// references through.
class Reader {
public:
    Reader(const std::string& name, std::string& error) : name_(name), error_(error) {}

    bool read(const Record& geometry, MeshGeometry& out)
    {
        const Record* vertices = geometry.child("Vertices");
        const Value* coordinates = vertices != nullptr ? vertices->value(0) : nullptr;
        // A missing Vertices record or value gives 0 values, which passes the multiple-of-3 check
        // and leaves no control points.
        const size_t values = coordinates != nullptr ? coordinates->arraySize() : 0;
        if (!groupsOf(3, values, "Vertices")) {
            return false;
        }
        out.controlPoints.reserve(values / 3);
        for (size_t i = 0; i < values; i += 3) {
            // Each triple becomes one point whose fourth component is 1.0.
            out.controlPoints.push_back({coordinates->realAt(i), coordinates->realAt(i + 1), coordinates->realAt(i + 2), 1.0});
        }
        // Polygons must follow the control points, because each corner is checked against their
        // count.
        if (!readPolygons(geometry, out)) {
            return false;
        }
        // Layers are read only after this loop, so that a Layer listed before the elements it
        // names still finds their ids.
        std::vector<std::pair<int64_t, const Record*>> layers;
        for (const Record& r : geometry.children) {
            bool ok = true;
            if (r.name == "LayerElementNormal") {
                ok = readElement(r, {"normal", "Normals", "NormalsIndex", 3}, out, out.normals, unusedIds_);
            } else if (r.name == "LayerElementUV") {
                ok = readElement(r, {"UV", "UV", "UVIndex", 2}, out, out.uvs, uvIds_);
            } else if (r.name == "LayerElementMaterial") {
                // Materials have an index array only, hence the empty direct name and width 0.
                ok = readElement(r, {"material", "", "Materials", 0}, out, out.materials, materialIds_);
            } else if (r.name == "Layer") {
                layers.emplace_back(r.integer(0), &r);
            }
            if (!ok) {
                return false;
            }
        }
        // Layers are ordered by their first integer; the stable sort keeps file order when those
        // numbers are equal.
        std::stable_sort(layers.begin(), layers.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& layer : layers) {
            out.layers.push_back(readLayer(*layer.second));
        }
        return true;
    }

private:
    bool fail(const std::string& what)
    {
        error_ = "Damaged file: the geometry '" + name_ + "' " + what;
        return false;
    }

    // Example with width 3: 9 values pass, and 10 fail.
    bool groupsOf(size_t width, size_t values, const std::string& name)
    {
        if (values % width != 0) {
            return fail("has " + std::to_string(values) + " values in " + name + ", not a multiple of " +
                        std::to_string(width));
        }
        return true;
    }

    bool ints(const Record& parent, const std::string& name, std::vector<int>& out)
    {
        const Record* r = parent.child(name);
        // A missing record or value counts as success and leaves out untouched.
        if (r == nullptr || r->value(0) == nullptr) {
            return true;
        }
        if (!r->value(0)->toInt32s(out)) {
            return fail("has a value out of range in " + name);
        }
        return true;
    }

    // A negative stored value v marks the last corner of a polygon, and its index is ~v. Example:
    // 0, 1, -3 is one triangle over points 0, 1 and 2, since ~(-3) = 2.
    bool readPolygons(const Record& geometry, MeshGeometry& out)
    {
        const Record* list = geometry.child("PolygonVertexIndex");
        if (list == nullptr || list->value(0) == nullptr) {
            return fail("has no PolygonVertexIndex");
        }
        // The stored corners become the control-point indices in place.
        std::vector<int>& corners = out.polygonVertices;
        if (!ints(geometry, "PolygonVertexIndex", corners)) {
            return false;
        }
        const int points = static_cast<int>(out.controlPoints.size());
        bool polygonEnded = true;
        for (size_t j = 0; j < corners.size(); ++j) {
            const int v = corners[j];
            const int index = v < 0 ? ~v : v;
            // ~v of a negative v is -v - 1, never negative, so only the upper bound needs
            // checking.
            if (index >= points) {
                return fail("uses control point " + std::to_string(index) + " of " + std::to_string(points));
            }
            // polygonStarts records the first corner of each polygon: corner 0, and each corner
            // after a negative value.
            if (polygonEnded) {
                out.polygonStarts.push_back(static_cast<int>(j));
            }
            polygonEnded = v < 0;
            corners[j] = index;
        }
        // A list whose last value is not negative leaves its last polygon open. An empty list
        // passes with no polygons.
        if (!polygonEnded) {
            return fail("ends inside a polygon");
        }
        return true;
    }

    struct ElementKind {
        // As the status texts name it.
        const char* name;
        const char* directName;
        const char* indexName;
        // 0: an element with an index array only (materials).
        size_t width;
    };

    // The element's modes and sizes are checked before its arrays are converted, so that a damaged
    // count costs no conversion of values it cannot use.
    bool readElement(const Record& r, const ElementKind& kind, const MeshGeometry& mesh,
                     std::vector<LayerElement>& list, ElementIds& ids)
    {
        // The direct array's size is checked first; materials have none and count as 0.
        const size_t directValues = kind.width > 0 ? arraySize(r, kind.directName) : 0;
        if (kind.width > 0 && !groupsOf(kind.width, directValues, kind.directName)) {
            return false;
        }
        const Record* mappingRecord = r.child("MappingInformationType");
        const Record* referenceRecord = r.child("ReferenceInformationType");
        const std::string element = std::string("has a ") + kind.name + " element ";
        if (mappingRecord == nullptr) {
            return fail(element + "with no MappingInformationType");
        }
        if (referenceRecord == nullptr) {
            return fail(element + "with no ReferenceInformationType");
        }
        MappingMode mapping = MappingMode::None;
        ReferenceMode reference = ReferenceMode::Direct;
        if (!mappingMode(mappingRecord->text(0), mapping)) {
            return fail(element + "with the unknown mapping '" + mappingRecord->text(0) + "'");
        }
        if (!referenceMode(referenceRecord->text(0), reference)) {
            return fail(element + "with the unknown reference '" + referenceRecord->text(0) + "'");
        }
        const size_t directCount = kind.width > 0 ? directValues / kind.width : 0;
        // fitsMesh works from array sizes alone, before ints converts the index array.
        if (!fitsMesh(kind, mapping, reference, directCount, arraySize(r, kind.indexName), mesh)) {
            return false;
        }
        std::vector<int> index;
        if (!ints(r, kind.indexName, index)) {
            return false;
        }
        LayerArray direct;
        if (kind.width > 0) {
            const Record* values = r.child(kind.directName);
            std::vector<float> data = values && values->value(0) ? values->value(0)->toFloats() : std::vector<float>{};
            // Width 2 goes to doubles2; any other width, including the normals' 3, goes to
            // doubles4.
            direct = kind.width == 2 ? LayerArray::doubles2(std::move(data)) : LayerArray::doubles4(std::move(data));
            // Index values are range-checked only for the three mappings that fitsMesh measures,
            // and only for elements that have direct values.
            const bool mapped = mapping == MappingMode::ByControlPoint || mapping == MappingMode::ByPolygonVertex ||
                                mapping == MappingMode::ByPolygon;
            if (mapped && reference == ReferenceMode::IndexToDirect && !indicesInside(kind, index, direct.count())) {
                return false;
            }
        }
        const Record* name = r.child("Name");
        // An element without a Name record gets an empty name.
        list.emplace_back(name ? name->text(0) : std::string(), mapping, reference, std::move(direct),
                          LayerArray::ints(std::move(index)));
        // The id is the element's first integer, and its position is its place in the list; for
        // example, the third UV element read gets 2.
        ids.try_emplace(r.integer(0), static_cast<int>(list.size()) - 1);
        return true;
    }

    static size_t arraySize(const Record& parent, const std::string& name)
    {
        const Record* r = parent.child(name);
        // 0 when the record or its value is missing.
        return r && r->value(0) ? r->value(0)->arraySize() : 0;
    }

    // An element mapped by control point, polygon vertex or polygon holds one value (or, through
    // its index array, one index to a value it has) for each of them, or for the first of them:
    // exporters leave out the corners of loose edges, written after the faces, and the places a
    // list does not reach get defaults.
    bool fitsMesh(const ElementKind& kind, MappingMode mapping, ReferenceMode reference, size_t directCount,
                  size_t indexCount, const MeshGeometry& mesh)
    {
        size_t target = 0;
        std::string targets;
        if (mapping == MappingMode::ByControlPoint) {
            target = mesh.controlPoints.size();
            targets = "control points";
        } else if (mapping == MappingMode::ByPolygonVertex) {
            target = mesh.polygonVertices.size();
            targets = "polygon corners";
        } else if (mapping == MappingMode::ByPolygon) {
            target = mesh.polygonStarts.size();
            targets = "polygons";
        } else {
            return true;
        }
        // Materials and index-to-direct elements are measured by their index array, and direct
        // ones by their value groups. Example: ByPolygonVertex direct normals with 9 values make
        // 3, which fits a triangle's 3 corners; 12 values make 4, which fails.
        const bool indexed = kind.width == 0 || reference == ReferenceMode::IndexToDirect;
        const size_t count = indexed ? indexCount : directCount;
        // Fewer than the target passes.
        if (count > target) {
            return fail("has " + std::to_string(count) + " " + kind.name + (indexed ? " indices" : " values") +
                        " for " + std::to_string(target) + " " + targets);
        }
        return true;
    }

    bool indicesInside(const ElementKind& kind, const std::vector<int>& index, int values)
    {
        for (const int i : index) {
            // Negative indices are refused as well as those past the end.
            if (i < 0 || i >= values) {
                return fail("has the " + std::string(kind.name) + " index " + std::to_string(i) + " outside its " +
                            std::to_string(values) + " values");
            }
        }
        return true;
    }

    MeshGeometry::LayerUse readLayer(const Record& layer) const
    {
        MeshGeometry::LayerUse use;
        // A LayerElement without Type or TypedIndex is skipped. A later entry of the same type
        // overwrites an earlier one. Normals and unknown types set nothing.
        for (const Record& e : layer.children) {
            if (e.name != "LayerElement") {
                continue;
            }
            const Record* type = e.child("Type");
            const Record* typedIndex = e.child("TypedIndex");
            if (type == nullptr || typedIndex == nullptr) {
                continue;
            }
            const int64_t id = typedIndex->integer(0);
            if (type->text(0) == "LayerElementUV") {
                use.uvs = position(uvIds_, id);
            } else if (type->text(0) == "LayerElementMaterial") {
                use.materials = position(materialIds_, id);
            }
        }
        return use;
    }

    static int position(const ElementIds& ids, int64_t id)
    {
        const auto found = ids.find(id);
        // -1 when no element was read with this id.
        return found == ids.end() ? -1 : found->second;
    }

    // References: the name and the error string must outlive the Reader.
    const std::string& name_;
    std::string& error_;
    // Layers name no normal element this reader hands out through them.
    ElementIds unusedIds_;
    ElementIds uvIds_;
    ElementIds materialIds_;
};

} // namespace

bool GeometryReader::read(const Record& geometry, const std::string& name, MeshGeometry& out, std::string& error)
{
    // out is reset first, so a failed read leaves only what this call had filled in.
    out = MeshGeometry{};
    Reader reader(name, error);
    return reader.read(geometry, out);
}

} // namespace fbx
