// Record layout of an exporter's FBX 7.x file. Creation time and file id are fixed values, so
// the same scene always gives the same bytes.
#include "tools/fbxwriter/DocumentLayout.h"

#include <map>

namespace fbxwriter {

namespace {

using fbx::Record;
using fbx::Value;

// Object ids count up from here, and 0 is the root in the connections. For treeScene: mesh
// 1000000, node 1000001, materials 1000002 and 1000003, textures 1000004 and 1000005, then the
// Document 1000006.
constexpr int64_t FIRST_ID = 1000000;
const char FIXED_CREATION_TIME[] = "1970-01-01 10:00:00:000";
// Sixteen raw bytes written as the FileId record, only in binary output.
const char FIXED_FILE_ID[] = "\x28\xb3\x2a\xeb\xb6\x24\xcc\xc2\xbf\xc8\xb0\x2a\xa9\x2b\xfc\xf1";
const char CREATOR[] = "Sablewick fbxwriter";

Record record(std::string name, std::vector<Value> values = {}, std::vector<Record> children = {})
{
    return Record{std::move(name), std::move(values), std::move(children)};
}

Record integerRecord(std::string name, int32_t v) { return record(std::move(name), {Value::int32(v)}); }
Record textRecord(std::string name, std::string v) { return record(std::move(name), {Value::text(std::move(v))}); }

// A Properties70 entry: name, type, label, flags, then the values.
Record property(const std::string& name, const std::string& type, const std::string& label, const std::string& flags,
                std::vector<Value> values)
{
    // The four text fields come first, then the values; for example, intProperty("UpAxis", ...)
    // gives P: "UpAxis", "int", "Integer", "", 1.
    std::vector<Value> all{Value::text(name), Value::text(type), Value::text(label), Value::text(flags)};
    all.insert(all.end(), values.begin(), values.end());
    return record("P", std::move(all));
}

std::vector<Value> doubles(const fbx::Double3& v)
{
    return {Value::float64(v[0]), Value::float64(v[1]), Value::float64(v[2])};
}

Record vectorProperty(const std::string& name, const std::string& type, const std::string& label,
                      const std::string& flags, const fbx::Double3& v)
{
    return property(name, type, label, flags, doubles(v));
}

Record intProperty(const std::string& name, const std::string& type, const std::string& label, int32_t v)
{
    return property(name, type, label, "", {Value::int32(v)});
}

std::string objectName(const std::string& name, const std::string& objectClass)
{
    // The length of 2 is required, because a plain char-pointer constructor would stop at the NUL.
    // "Tree" with class "Geometry" becomes the name, the bytes 0 and 1, then the class.
    return name + std::string("\0\1", 2) + objectClass;
}

Record doubleArray(std::string name, const std::vector<double>& v) { return record(std::move(name), {Value::reals('d', v)}); }

Record intArray(std::string name, const std::vector<int>& v)
{
    // The ints are widened to int64 values, because Value::integers takes int64.
    return record(std::move(name), {Value::integers('i', std::vector<int64_t>(v.begin(), v.end()))});
}

// The direct values, then the index array unless the element refers to its values directly.
Record layerElement(const std::string& type, const std::string& name, const ElementMode& mode,
                    std::vector<Record> direct, const std::string& indexName, const std::vector<int>& indices)
{
    std::vector<Record> children{integerRecord("Version", 101), textRecord("Name", name),
                                 textRecord("MappingInformationType", mode.mapping),
                                 textRecord("ReferenceInformationType", mode.reference)};
    children.insert(children.end(), direct.begin(), direct.end());
    // With "Direct" reference the values are used as they stand and no index array is written; any
    // other reference adds the index array under indexName. A material element has no direct
    // values, so with "Direct" it holds only its header fields.
    if (mode.reference != "Direct") {
        children.push_back(intArray(indexName, indices));
    }
    // Every element gets index 0, matching TypedIndex 0 in the geometry's single Layer.
    return record(type, {Value::int32(0)}, std::move(children));
}

Record objectType(const std::string& type, int count, const std::string& templateName = {},
                  std::vector<Record> templateProperties = {})
{
    std::vector<Record> children{integerRecord("Count", count)};
    // An empty template name writes only the count, as for GlobalSettings.
    if (!templateName.empty()) {
        children.push_back(record("PropertyTemplate", {Value::text(templateName)},
                                  {record("Properties70", {}, std::move(templateProperties))}));
    }
    return record("ObjectType", {Value::text(type)}, std::move(children));
}

class Layout {
public:
    // Only a reference to the scene is kept, so the scene must outlive the Layout;
    // DocumentLayout::build uses it as a temporary within one call.
    Layout(const SceneDescription& scene, int version, bool binary) : scene_(scene), version_(version), binary_(binary)
    {
    }

    // Ids are handed out in the order meshes, nodes, materials, textures (layers depth-first),
    // then the Document. The node, mesh and material connections go before the texture
    // connections.
    fbx::Document build()
    {
        std::vector<Record> geometries;
        for (const MeshDescription& mesh : scene_.meshes) {
            const int64_t id = nextId_++;
            meshIds_.push_back(id);
            geometries.push_back(geometry(mesh, id));
        }
        std::vector<Record> models;
        for (const NodeDescription& node : scene_.nodes) {
            const int64_t id = nextId_++;
            nodeIds_.push_back(id);
            models.push_back(model(node, id));
        }
        std::vector<Record> materials;
        for (const MaterialDescription& material : scene_.materials) {
            const int64_t id = nextId_++;
            materialIds_.push_back(id);
            materials.push_back(this->material(material, id));
        }
        // Each diffuse texture gets an object-to-property ("OP") link to its material's
        // DiffuseColor. Layered textures also add their layer links while addTexture recurses.
        for (size_t m = 0; m < scene_.materials.size(); ++m) {
            for (const TextureDescription& texture : scene_.materials[m].diffuseTextures) {
                const int64_t id = addTexture(texture);
                connections_.push_back(record(
                    "C", {Value::text("OP"), Value::int64(id), Value::int64(materialIds_[m]), Value::text("DiffuseColor")}));
            }
        }
        // This runs after every id list is full, because a node's parent may be a later node and
        // parent, mesh and material indices are all looked up in those lists.
        connectNodes();

        // The Objects section is ordered geometries, models, materials, then textures, each in
        // creation order.
        std::vector<Record> objects = geometries;
        objects.insert(objects.end(), models.begin(), models.end());
        objects.insert(objects.end(), materials.begin(), materials.end());
        objects.insert(objects.end(), textures_.begin(), textures_.end());

        fbx::Document document;
        document.version = version_;
        document.records.push_back(headerExtension());
        if (binary_) {
            document.records.push_back(record("FileId", {Value::raw(std::string(FIXED_FILE_ID, 16))}));
        }
        // Fixed creation time and creator, so the output never depends on the clock.
        document.records.push_back(textRecord("CreationTime", FIXED_CREATION_TIME));
        document.records.push_back(textRecord("Creator", CREATOR));
        document.records.push_back(globalSettings());
        // documents() takes the next id, so the Document's id follows every texture's; calling it
        // earlier in build would renumber the textures.
        document.records.push_back(documents());
        document.records.push_back(record("References"));
        document.records.push_back(definitions());
        document.records.push_back(record("Objects", {}, std::move(objects)));
        document.records.push_back(record("Connections", {}, connections_));
        document.records.push_back(record("Takes", {}, {textRecord("Current", "")}));
        return document;
    }

private:
    Record headerExtension() const
    {
        // The time stamp is made of constants consistent with the fixed creation time, keeping the
        // bytes the same on every run.
        std::vector<Record> stamp{integerRecord("Version", 1000), integerRecord("Year", 1970),
                                  integerRecord("Month", 1),       integerRecord("Day", 1),
                                  integerRecord("Hour", 10),       integerRecord("Minute", 0),
                                  integerRecord("Second", 0),      integerRecord("Millisecond", 0)};
        std::vector<Record> metaData{integerRecord("Version", 100), textRecord("Title", ""), textRecord("Subject", ""),
                                     textRecord("Author", ""),      textRecord("Keywords", ""),
                                     textRecord("Revision", ""),    textRecord("Comment", "")};
        Record sceneInfo = record("SceneInfo", {Value::text(objectName("GlobalInfo", "SceneInfo")), Value::text("UserData")},
                                  {textRecord("Type", "UserData"), integerRecord("Version", 100),
                                   record("MetaData", {}, std::move(metaData))});
        return record("FBXHeaderExtension", {},
                      {integerRecord("FBXHeaderVersion", 1003), integerRecord("FBXVersion", version_),
                       integerRecord("EncryptionType", 0), record("CreationTimeStamp", {}, std::move(stamp)),
                       textRecord("Creator", CREATOR), std::move(sceneInfo)});
    }

    static Record globalSettings()
    {
        std::vector<Record> p{intProperty("UpAxis", "int", "Integer", 1),
                              intProperty("UpAxisSign", "int", "Integer", 1),
                              intProperty("FrontAxis", "int", "Integer", 2),
                              intProperty("FrontAxisSign", "int", "Integer", 1),
                              intProperty("CoordAxis", "int", "Integer", 0),
                              intProperty("CoordAxisSign", "int", "Integer", 1),
                              intProperty("OriginalUpAxis", "int", "Integer", 1),
                              intProperty("OriginalUpAxisSign", "int", "Integer", 1),
                              property("UnitScaleFactor", "double", "Number", "", {Value::float64(1.0)}),
                              property("OriginalUnitScaleFactor", "double", "Number", "", {Value::float64(1.0)}),
                              intProperty("TimeMode", "enum", "", 11),
                              property("TimeSpanStart", "KTime", "Time", "", {Value::int64(0)}),
                              property("TimeSpanStop", "KTime", "Time", "", {Value::int64(0)})};
        // Unit scale 1.0 and a zero time span: the file carries no animation.
        return record("GlobalSettings", {}, {integerRecord("Version", 1000), record("Properties70", {}, std::move(p))});
    }

    Record documents()
    {
        const int64_t id = nextId_++;
        Record document = record("Document", {Value::int64(id), Value::text(""), Value::text("Scene")},
                                 {record("Properties70", {},
                                         {property("SourceObject", "object", "", "", {}),
                                          property("ActiveAnimStackName", "KString", "", "", {Value::text("")})}),
                                  record("RootNode", {Value::int64(0)})});
        return record("Documents", {}, {integerRecord("Count", 1), std::move(document)});
    }

    Record definitions() const
    {
        const fbx::Double3 zero{0.0, 0.0, 0.0};
        std::vector<Record> nodeTemplate{
            intProperty("RotationOrder", "enum", "", 0),
            intProperty("RotationActive", "bool", "", 0),
            vectorProperty("RotationOffset", "Vector3D", "Vector", "", zero),
            vectorProperty("RotationPivot", "Vector3D", "Vector", "", zero),
            vectorProperty("ScalingOffset", "Vector3D", "Vector", "", zero),
            vectorProperty("ScalingPivot", "Vector3D", "Vector", "", zero),
            vectorProperty("PreRotation", "Vector3D", "Vector", "", zero),
            vectorProperty("PostRotation", "Vector3D", "Vector", "", zero),
            intProperty("InheritType", "enum", "", 0),
            vectorProperty("Lcl Translation", "Lcl Translation", "", "A", zero),
            vectorProperty("Lcl Rotation", "Lcl Rotation", "", "A", zero),
            vectorProperty("Lcl Scaling", "Lcl Scaling", "", "A", {1.0, 1.0, 1.0}),
            property("Visibility", "Visibility", "", "A", {Value::float64(1.0)})};
        std::vector<Record> materialTemplate{
            property("ShadingModel", "KString", "", "", {Value::text("Phong")}),
            vectorProperty("DiffuseColor", "Color", "", "A", {0.8, 0.8, 0.8}),
            property("DiffuseFactor", "Number", "", "A", {Value::float64(1.0)})};
        // textures_ holds both kinds, so layered records are counted by name and split from file
        // textures. This needs build to have added every texture already.
        const int textures = static_cast<int>(textures_.size());
        int layered = 0;
        for (const Record& t : textures_) {
            layered += t.name == "LayeredTexture" ? 1 : 0;
        }
        const int meshes = static_cast<int>(scene_.meshes.size());
        const int nodes = static_cast<int>(scene_.nodes.size());
        const int materials = static_cast<int>(scene_.materials.size());
        std::vector<Record> types{objectType("GlobalSettings", 1)};
        // Each object type is declared only when the scene has objects of that kind.
        if (nodes > 0) {
            types.push_back(objectType("Model", nodes, "FbxNode", std::move(nodeTemplate)));
        }
        if (meshes > 0) {
            types.push_back(objectType("Geometry", meshes, "FbxMesh",
                                       {property("Primary Visibility", "bool", "", "", {Value::int32(1)})}));
        }
        if (materials > 0) {
            types.push_back(objectType("Material", materials, "FbxSurfacePhong", std::move(materialTemplate)));
        }
        if (textures - layered > 0) {
            types.push_back(objectType("Texture", textures - layered, "FbxFileTexture",
                                       {intProperty("AlphaSource", "enum", "", 2)}));
        }
        if (layered > 0) {
            types.push_back(objectType("LayeredTexture", layered, "FbxLayeredTexture",
                                       {intProperty("BlendMode", "enum", "", 0)}));
        }
        // One GlobalSettings plus every object of each kind; treeScene gives 1 + 1 + 1 + 2 + 2 =
        // 7.
        const int total = 1 + nodes + meshes + materials + textures;
        std::vector<Record> children{integerRecord("Version", 100), integerRecord("Count", total)};
        children.insert(children.end(), types.begin(), types.end());
        return record("Definitions", {}, std::move(children));
    }

    static Record geometry(const MeshDescription& mesh, int64_t id)
    {
        std::vector<double> vertices;
        for (const fbx::Double3& p : mesh.controlPoints) {
            // Control points are flattened to x, y, z triples.
            vertices.insert(vertices.end(), p.begin(), p.end());
        }
        std::vector<int> corners;
        for (const std::vector<int>& polygon : mesh.polygons) {
            for (size_t c = 0; c < polygon.size(); ++c) {
                // The last corner of a polygon is stored as its bitwise complement.
                corners.push_back(c + 1 == polygon.size() ? ~polygon[c] : polygon[c]);
            }
        }
        std::vector<Record> children{doubleArray("Vertices", vertices), intArray("PolygonVertexIndex", corners),
                                     integerRecord("GeometryVersion", 124)};
        std::vector<Record> uses;
        // Each element written adds a LayerElement entry with TypedIndex 0, in the order normal,
        // material, UV.
        const auto use = [&uses](const std::string& type) {
            uses.push_back(record("LayerElement", {}, {textRecord("Type", type), integerRecord("TypedIndex", 0)}));
        };
        if (!mesh.normals.empty()) {
            std::vector<double> normals;
            for (const fbx::Double3& n : mesh.normals) {
                normals.insert(normals.end(), n.begin(), n.end());
            }
            children.push_back(layerElement("LayerElementNormal", "", mesh.normalMode,
                                            {doubleArray("Normals", normals)}, "NormalsIndex", mesh.normalIndices));
            use("LayerElementNormal");
        }
        // emptyMaterialElement writes a material element even when there are no indices.
        if (!mesh.materialIndices.empty() || mesh.emptyMaterialElement) {
            children.push_back(layerElement("LayerElementMaterial", "", mesh.materialMode, {}, "Materials",
                                            mesh.materialIndices));
            use("LayerElementMaterial");
        }
        if (!mesh.uvs.empty()) {
            std::vector<double> uvs;
            for (const fbx::Double2& uv : mesh.uvs) {
                uvs.insert(uvs.end(), uv.begin(), uv.end());
            }
            children.push_back(layerElement("LayerElementUV", "UVMap", mesh.uvMode, {doubleArray("UV", uvs)},
                                            "UVIndex", mesh.uvIndices));
            use("LayerElementUV");
        }
        // A Layer is written only if some element exists, with its Version record placed first.
        if (!uses.empty()) {
            uses.insert(uses.begin(), integerRecord("Version", 100));
            children.push_back(record("Layer", {Value::int32(0)}, std::move(uses)));
        }
        return record("Geometry", {Value::int64(id), Value::text(objectName(mesh.name, "Geometry")), Value::text("Mesh")},
                      std::move(children));
    }

    static Record model(const NodeDescription& node, int64_t id)
    {
        const TransformDescription& t = node.transform;
        const fbx::Double3 zero{0.0, 0.0, 0.0};
        std::vector<Record> p;
        // RotationActive and RotationOrder are written only when the order, pre-rotation or
        // post-rotation differs from its default.
        const bool rotationActive = t.rotationOrder != 0 || t.preRotation != zero || t.postRotation != zero;
        if (rotationActive) {
            p.push_back(intProperty("RotationActive", "bool", "", 1));
            p.push_back(intProperty("RotationOrder", "enum", "", t.rotationOrder));
        }
        const std::pair<const char*, const fbx::Double3*> optional[] = {
            {"PreRotation", &t.preRotation},       {"PostRotation", &t.postRotation},
            {"RotationOffset", &t.rotationOffset}, {"RotationPivot", &t.rotationPivot},
            {"ScalingOffset", &t.scalingOffset},   {"ScalingPivot", &t.scalingPivot}};
        // Optional pivots and offsets are written only when non-zero, matching the zero defaults
        // in the FbxNode template. Local translation, rotation and scaling are always written.
        for (const auto& [name, value] : optional) {
            if (*value != zero) {
                p.push_back(vectorProperty(name, "Vector3D", "Vector", "", *value));
            }
        }
        p.push_back(vectorProperty("Lcl Translation", "Lcl Translation", "", "A", t.translation));
        p.push_back(vectorProperty("Lcl Rotation", "Lcl Rotation", "", "A", t.rotation));
        p.push_back(vectorProperty("Lcl Scaling", "Lcl Scaling", "", "A", t.scaling));
        // The value members bind by reference to the transform's fields. Geometric scaling is
        // compared with (1, 1, 1) rather than zero.
        const struct {
            const char* name;
            const fbx::Double3& value;
            fbx::Double3 fallback;
        } geometric[] = {{"GeometricTranslation", t.geometricTranslation, zero},
                         {"GeometricRotation", t.geometricRotation, zero},
                         {"GeometricScaling", t.geometricScaling, {1.0, 1.0, 1.0}}};
        for (const auto& g : geometric) {
            if (g.value != g.fallback) {
                p.push_back(vectorProperty(g.name, "Vector3D", "Vector", "", g.value));
            }
        }
        return record("Model",
                      {Value::int64(id), Value::text(objectName(node.name, "Model")),
                       Value::text(node.mesh >= 0 ? "Mesh" : "Null")},
                      {integerRecord("Version", 232), record("Properties70", {}, std::move(p)),
                       record("Shading", {Value::boolean(true)}), textRecord("Culling", "CullingOff")});
    }

    static Record material(const MaterialDescription& material, int64_t id)
    {
        return record("Material", {Value::int64(id), Value::text(objectName(material.name, "Material")), Value::text("")},
                      {integerRecord("Version", 102), textRecord("ShadingModel", "phong"), integerRecord("MultiLayer", 0),
                       record("Properties70", {}, {vectorProperty("DiffuseColor", "Color", "", "A", material.diffuseColor)})});
    }

    // Adds the texture and, for a layered one, its layers; returns its id.
    int64_t addTexture(const TextureDescription& texture)
    {
        // The id is taken before recursing, so a layered texture's id is lower than its layers'
        // ids.
        const int64_t id = nextId_++;
        if (texture.kind == TextureDescription::Kind::File) {
            const std::string name = objectName(texture.name, "Texture");
            textures_.push_back(record(
                "Texture", {Value::int64(id), Value::text(name), Value::text("")},
                {textRecord("Type", "TextureVideoClip"), integerRecord("Version", 202), textRecord("TextureName", name),
                 textRecord("Media", objectName(texture.name, "Video")), textRecord("FileName", texture.fileName),
                 textRecord("RelativeFilename", texture.fileName),
                 record("ModelUVTranslation", {Value::float64(0.0), Value::float64(0.0)}),
                 record("ModelUVScaling", {Value::float64(1.0), Value::float64(1.0)}),
                 textRecord("Texture_Alpha_Source", "None"),
                 record("Cropping", {Value::int32(0), Value::int32(0), Value::int32(0), Value::int32(0)})}));
            return id;
        }
        // The slot is reserved by index, not by reference, because the recursion appends to
        // textures_ and may reallocate it. Filling the slot afterwards keeps the layered record
        // ahead of its layers.
        const size_t at = textures_.size();
        textures_.emplace_back();
        std::vector<int> blendModes;
        std::vector<double> alphas;
        for (const TextureDescription& layer : texture.layers) {
            const int64_t layerId = addTexture(layer);
            connections_.push_back(record("C", {Value::text("OO"), Value::int64(layerId), Value::int64(id)}));
            // Every layer gets blend mode 0 and alpha 1.0.
            blendModes.push_back(0);
            alphas.push_back(1.0);
        }
        textures_[at] = record("LayeredTexture",
                               {Value::int64(id), Value::text(objectName(texture.name, "LayeredTexture")), Value::text("")},
                               {integerRecord("LayeredTexture", 100), intArray("BlendModes", blendModes),
                                doubleArray("Alphas", alphas)});
        return id;
    }

    void connectNodes()
    {
        std::vector<Record> links;
        for (size_t n = 0; n < scene_.nodes.size(); ++n) {
            const NodeDescription& node = scene_.nodes[n];
            // A parent index refers to scene_.nodes and may name any node; -1 or below connects
            // the node to the root, 0.
            const int64_t parent = node.parent >= 0 ? nodeIds_[static_cast<size_t>(node.parent)] : 0;
            links.push_back(record("C", {Value::text("OO"), Value::int64(nodeIds_[n]), Value::int64(parent)}));
        }
        for (size_t n = 0; n < scene_.nodes.size(); ++n) {
            const NodeDescription& node = scene_.nodes[n];
            if (node.mesh >= 0) {
                links.push_back(record(
                    "C", {Value::text("OO"), Value::int64(meshIds_[static_cast<size_t>(node.mesh)]), Value::int64(nodeIds_[n])}));
            }
            for (int m : node.materials) {
                links.push_back(record(
                    "C", {Value::text("OO"), Value::int64(materialIds_[static_cast<size_t>(m)]), Value::int64(nodeIds_[n])}));
            }
        }
        // Inserting at the front puts these links before the texture links build has already
        // added.
        connections_.insert(connections_.begin(), links.begin(), links.end());
    }

    const SceneDescription& scene_;
    int version_;
    bool binary_;
    // Counts up through the whole build; each Layout starts again at FIRST_ID.
    int64_t nextId_ = FIRST_ID;
    std::vector<int64_t> meshIds_;
    std::vector<int64_t> nodeIds_;
    std::vector<int64_t> materialIds_;
    std::vector<Record> textures_;
    std::vector<Record> connections_;
};

} // namespace

fbx::Document DocumentLayout::build(const SceneDescription& scene, int version, bool binary)
{
    // A fresh Layout per call keeps ids from one build from leaking into the next, so equal scenes
    // give equal documents.
    return Layout(scene, version, binary).build();
}

} // namespace fbxwriter
