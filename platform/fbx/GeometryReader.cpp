// Mesh records: vertices, polygon corners (the last corner stored as ~index) and layer elements.
#include "platform/fbx/GeometryReader.h"

#include <algorithm>
#include <climits>

namespace fbx {

namespace {

MappingMode mappingMode(const std::string& s)
{
    if (s == "ByVertice" || s == "ByVertex" || s == "ByControlPoint") {
        return MappingMode::ByControlPoint;
    }
    if (s == "ByPolygonVertex") {
        return MappingMode::ByPolygonVertex;
    }
    if (s == "ByPolygon") {
        return MappingMode::ByPolygon;
    }
    if (s == "ByEdge") {
        return MappingMode::ByEdge;
    }
    return s == "AllSame" ? MappingMode::AllSame : MappingMode::None;
}

ReferenceMode referenceMode(const std::string& s)
{
    // Files write "Index" for what is read as index-to-direct.
    return s == "IndexToDirect" || s == "Index" ? ReferenceMode::IndexToDirect : ReferenceMode::Direct;
}

class Reader {
public:
    Reader(const std::string& name, std::string& error) : name_(name), error_(error) {}

    bool read(const Record& geometry, MeshGeometry& out)
    {
        std::vector<double> coordinates = reals(geometry, "Vertices");
        if (!groupsOf(3, coordinates, "Vertices")) {
            return false;
        }
        for (size_t i = 0; i < coordinates.size(); i += 3) {
            out.controlPoints.push_back({coordinates[i], coordinates[i + 1], coordinates[i + 2], 1.0});
        }
        if (!readPolygons(geometry, out)) {
            return false;
        }
        std::vector<std::pair<int64_t, const Record*>> layers;
        for (const Record& r : geometry.children) {
            bool ok = true;
            if (r.name == "LayerElementNormal") {
                ok = readElement(r, "Normals", "NormalsIndex", 3, out.normals, unusedIds_);
            } else if (r.name == "LayerElementUV") {
                ok = readElement(r, "UV", "UVIndex", 2, out.uvs, uvIds_);
            } else if (r.name == "LayerElementMaterial") {
                ok = readElement(r, "", "Materials", 0, out.materials, materialIds_);
            } else if (r.name == "Layer") {
                layers.emplace_back(r.integer(0), &r);
            }
            if (!ok) {
                return false;
            }
        }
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

    static std::vector<double> reals(const Record& parent, const std::string& name)
    {
        const Record* r = parent.child(name);
        return r && r->value(0) ? r->value(0)->toReals() : std::vector<double>{};
    }

    bool groupsOf(size_t width, const std::vector<double>& values, const std::string& name)
    {
        if (values.size() % width != 0) {
            return fail("has " + std::to_string(values.size()) + " values in " + name + ", not a multiple of " +
                        std::to_string(width));
        }
        return true;
    }

    bool ints(const Record& parent, const std::string& name, std::vector<int>& out)
    {
        const Record* r = parent.child(name);
        if (r == nullptr || r->value(0) == nullptr) {
            return true;
        }
        const Value& array = *r->value(0);
        for (size_t i = 0; i < array.arraySize(); ++i) {
            const int64_t v = array.integerAt(i);
            if (v < INT_MIN || v > INT_MAX) {
                return fail("has a value out of range in " + name);
            }
            out.push_back(static_cast<int>(v));
        }
        return true;
    }

    bool readPolygons(const Record& geometry, MeshGeometry& out)
    {
        std::vector<int> stored;
        if (!ints(geometry, "PolygonVertexIndex", stored)) {
            return false;
        }
        const int points = static_cast<int>(out.controlPoints.size());
        for (int v : stored) {
            const int index = v < 0 ? ~v : v;
            if (index >= points) {
                return fail("uses control point " + std::to_string(index) + " of " + std::to_string(points));
            }
            out.polygonVertices.push_back(index);
            out.polygonCount += v < 0 ? 1 : 0;
        }
        if (!stored.empty() && stored.back() >= 0) {
            return fail("ends inside a polygon");
        }
        return true;
    }

    // width 0: an element with an index array only (materials).
    bool readElement(const Record& r, const std::string& directName, const std::string& indexName, size_t width,
                     std::vector<LayerElement>& list, std::vector<int64_t>& ids)
    {
        std::vector<int> index;
        if (!ints(r, indexName, index)) {
            return false;
        }
        LayerArray direct;
        if (width > 0) {
            const std::vector<double> values = reals(r, directName);
            if (!groupsOf(width, values, directName)) {
                return false;
            }
            if (width == 2) {
                std::vector<Double2> pairs;
                for (size_t i = 0; i < values.size(); i += 2) {
                    pairs.push_back({values[i], values[i + 1]});
                }
                direct = LayerArray::doubles2(std::move(pairs));
            } else {
                std::vector<Double4> quads;
                for (size_t i = 0; i < values.size(); i += 3) {
                    quads.push_back({values[i], values[i + 1], values[i + 2], 1.0});
                }
                direct = LayerArray::doubles4(std::move(quads));
            }
        }
        const auto text = [&r](const char* child) {
            const Record* c = r.child(child);
            return c ? c->text(0) : std::string();
        };
        list.emplace_back(text("Name"), mappingMode(text("MappingInformationType")),
                          referenceMode(text("ReferenceInformationType")), std::move(direct),
                          LayerArray::ints(std::move(index)));
        ids.push_back(r.integer(0));
        return true;
    }

    MeshGeometry::LayerUse readLayer(const Record& layer) const
    {
        MeshGeometry::LayerUse use;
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

    static int position(const std::vector<int64_t>& ids, int64_t id)
    {
        const auto found = std::find(ids.begin(), ids.end(), id);
        return found == ids.end() ? -1 : static_cast<int>(found - ids.begin());
    }

    const std::string& name_;
    std::string& error_;
    // Layers name no normal element this reader hands out through them.
    std::vector<int64_t> unusedIds_;
    std::vector<int64_t> uvIds_;
    std::vector<int64_t> materialIds_;
};

} // namespace

bool GeometryReader::read(const Record& geometry, const std::string& name, MeshGeometry& out, std::string& error)
{
    out = MeshGeometry{};
    Reader reader(name, error);
    return reader.read(geometry, out);
}

} // namespace fbx
