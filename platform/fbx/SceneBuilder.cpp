// Objects by record name, properties from templates then the object's own Properties70,
// sources from "OO" (object to object) and "OP" (object to property) connections.
#include "platform/fbx/SceneBuilder.h"

#include <map>

#include "platform/fbx/FileTexture.h"
#include "platform/fbx/GeometryReader.h"
#include "platform/fbx/LayeredTexture.h"
#include "platform/fbx/SurfaceMaterial.h"

namespace fbx {

namespace {

// "Name\0\1Class" in binary files, "Class::Name" in ASCII ones.
std::string objectName(const std::string& stored)
{
    const size_t binary = stored.find(std::string("\0\1", 2));
    if (binary != std::string::npos) {
        return stored.substr(0, binary);
    }
    const size_t ascii = stored.find("::");
    return ascii == std::string::npos ? stored : stored.substr(ascii + 2);
}

void applyProperties(Object& object, const Record* properties70)
{
    if (properties70 == nullptr) {
        return;
    }
    for (const Record& p : properties70->children) {
        if (p.name != "P" || p.values.size() < 4) {
            continue;
        }
        object.setProperty(Property(p.text(0), p.text(1), std::vector<Value>(p.values.begin() + 4, p.values.end())));
    }
}

class Builder {
public:
    Builder(SceneContent& content, std::string& error) : content_(content), error_(error) {}

    bool build(const Document& document)
    {
        content_.objects.clear();
        content_.root = add(std::make_unique<Node>("RootNode"));
        ids_[0] = content_.root;
        readTemplates(document.record("Definitions"));
        if (const Record* objects = document.record("Objects")) {
            for (const Record& r : objects->children) {
                if (!readObject(r)) {
                    return false;
                }
            }
        }
        if (const Record* connections = document.record("Connections")) {
            for (const Record& c : connections->children) {
                connect(c);
            }
        }
        return true;
    }

private:
    template <typename T>
    T* add(std::unique_ptr<T> object)
    {
        T* raw = object.get();
        content_.objects.push_back(std::move(object));
        return raw;
    }

    void readTemplates(const Record* definitions)
    {
        if (definitions == nullptr) {
            return;
        }
        for (const Record& type : definitions->children) {
            const Record* propertyTemplate = type.name == "ObjectType" ? type.child("PropertyTemplate") : nullptr;
            if (propertyTemplate != nullptr) {
                templates_[type.text(0)] = propertyTemplate->child("Properties70");
            }
        }
    }

    bool readObject(const Record& r)
    {
        const Value* idValue = r.value(0);
        if (idValue == nullptr || !idValue->isNumber()) {
            error_ = "Damaged file: an object record '" + r.name + "' has no id";
            return false;
        }
        const int64_t id = idValue->asInteger();
        if (ids_.count(id) != 0) {
            error_ = "Damaged file: the object id " + std::to_string(id) + " appears twice";
            return false;
        }
        const std::string name = objectName(r.text(1));
        std::unique_ptr<Object> object;
        if (r.name == "Model") {
            object = std::make_unique<Node>(name);
        } else if (r.name == "Geometry" && r.text(2) == "Mesh") {
            MeshGeometry geometry;
            if (!GeometryReader::read(r, name, geometry, error_)) {
                return false;
            }
            object = std::make_unique<Mesh>(name, std::move(geometry));
        } else if (r.name == "Material") {
            object = std::make_unique<SurfaceMaterial>(name);
        } else if (r.name == "Texture") {
            object = std::make_unique<FileTexture>(name, textureFileName(r));
        } else if (r.name == "LayeredTexture") {
            object = std::make_unique<LayeredTexture>(name);
        } else {
            object = std::make_unique<Object>(Class::Object, name);
        }
        const auto found = templates_.find(r.name);
        applyProperties(*object, found == templates_.end() ? nullptr : found->second);
        applyProperties(*object, r.child("Properties70"));
        ids_[id] = add(std::move(object));
        return true;
    }

    static std::string textureFileName(const Record& texture)
    {
        for (const char* field : {"FileName", "RelativeFilename"}) {
            const Record* r = texture.child(field);
            if (r != nullptr && !r->text(0).empty()) {
                return r->text(0);
            }
        }
        return {};
    }

    // Links naming an unknown object are dropped, as are node links that would make a cycle
    // or give a node a second parent.
    void connect(const Record& c)
    {
        if (c.name != "C") {
            return;
        }
        const auto source = ids_.find(c.integer(1));
        const auto destination = ids_.find(c.integer(2));
        if (source == ids_.end() || destination == ids_.end()) {
            return;
        }
        Object* src = source->second;
        Object* dst = destination->second;
        if (c.text(0) == "OO") {
            if (src->isA(Class::Node) && dst->isA(Class::Node)) {
                static_cast<Node*>(dst)->adopt(static_cast<Node*>(src));
            } else if (src != dst) {
                dst->addSource(src);
            }
        } else if (c.text(0) == "OP") {
            const std::string& propertyName = c.text(3);
            Property* property = dst->findProperty(propertyName);
            if (property == nullptr) {
                property = &dst->setProperty(Property(propertyName, "", {}));
            }
            property->addSource(src);
        }
    }

    SceneContent& content_;
    std::string& error_;
    std::map<std::string, const Record*> templates_;
    std::map<int64_t, Object*> ids_;
};

} // namespace

bool SceneBuilder::build(const Document& document, SceneContent& out, std::string& error)
{
    Builder builder(out, error);
    return builder.build(document);
}

} // namespace fbx
