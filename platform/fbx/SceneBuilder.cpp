// Objects by record name, properties from templates then the object's own Properties70,
// sources from "OO" (object to object) and "OP" (object to property) connections.
#include "platform/fbx/SceneBuilder.h"

#include <map>
#include <unordered_map>
#include <utility>

#include "platform/fbx/FileTexture.h"
#include "platform/fbx/GeometryReader.h"
#include "platform/fbx/LayeredTexture.h"
#include "platform/fbx/SurfaceMaterial.h"

namespace fbx {

namespace {

// "Name\0\1Class" in binary files, "Class::Name" in ASCII ones.
std::string objectName(const std::string& stored)
{
    // The separator is built with an explicit length of 2, because "\0\1" read as a C string would
    // be empty. "Cube\0\1Model" gives "Cube", "Model::Cube" gives "Cube", and a name with neither
    // separator is kept whole.
    const size_t binary = stored.find(std::string("\0\1", 2));
    if (binary != std::string::npos) {
        return stored.substr(0, binary);
    }
    const size_t ascii = stored.find("::");
    return ascii == std::string::npos ? stored : stored.substr(ascii + 2);
}

// The "P" entries of a Properties70 record: name, type, label, flags, then the values.
PropertyMap readProperties(const Record* properties70)
{
    PropertyMap out;
    if (properties70 == nullptr) {
        return out;
    }
    for (const Record& p : properties70->children) {
        // Entries that are not "P", or have fewer than four values, are skipped. Values from index
        // 4 on become the property's values, so a P with exactly four values gives a property with
        // none. A later entry of the same name replaces an earlier one.
        if (p.name != "P" || p.values.size() < 4) {
            continue;
        }
        out.insert_or_assign(p.text(0),
                             Property(p.text(0), p.text(1), std::vector<Value>(p.values.begin() + 4, p.values.end())));
    }
    return out;
}

// The node trees built so far as disjoint sets, one per tree: a link from a parent to a child
// without a parent closes a cycle exactly when both are in one tree. Union by size and path
// halving keep every check near constant time, however long the chains.
class Trees {
public:
    // Nodes not yet seen are registered by index() as one-node trees.
    bool sameTree(const Node* a, const Node* b) { return find(index(a)) == find(index(b)); }

    void join(const Node* a, const Node* b)
    {
        size_t x = find(index(a));
        size_t y = find(index(b));
        if (x == y) {
            return;
        }
        // The smaller tree goes under the larger: sizes 3 and 5 give one root of size 8, and the
        // 3-tree's root now points to the 5-tree's root.
        if (size_[x] < size_[y]) {
            std::swap(x, y);
        }
        parent_[y] = x;
        size_[x] += size_[y];
    }

private:
    size_t index(const Node* node)
    {
        // A new node gets the next free index and starts as its own root with size 1.
        const auto [found, added] = index_.try_emplace(node, parent_.size());
        if (added) {
            parent_.push_back(parent_.size());
            size_.push_back(1);
        }
        return found->second;
    }

    size_t find(size_t i)
    {
        // Path halving points each visited entry at its grandparent. With parent_ = [0,0,1,2],
        // find(3) returns 0 and leaves [0,0,1,1].
        while (parent_[i] != i) {
            parent_[i] = parent_[parent_[i]];
            i = parent_[i];
        }
        return i;
    }

    std::unordered_map<const Node*, size_t> index_;
    std::vector<size_t> parent_;
    std::vector<size_t> size_;
};

class Builder {
public:
    Builder(SceneContent& content, std::string& error) : content_(content), error_(error) {}

    bool build(const Document& document)
    {
        // The root takes id 0, so connections naming 0 attach to it.
        content_.objects.clear();
        content_.root = add(std::make_unique<Node>("RootNode"));
        ids_[0] = content_.root;
        // Templates are read before the objects, because readObject looks them up by record name.
        readTemplates(document.record("Definitions"));
        if (const Record* objects = document.record("Objects")) {
            for (const Record& r : objects->children) {
                // The first damaged object stops the build; objects already added stay in
                // `content_`.
                if (!readObject(r)) {
                    return false;
                }
            }
        }
        // Connections are read after every object, so ids resolve whatever their order in the
        // file.
        if (const Record* connections = document.record("Connections")) {
            for (const Record& c : connections->children) {
                connect(c);
            }
        }
        // Depth is checked only after every link is made.
        return checkDepth();
    }

private:
    template <typename T>
    T* add(std::unique_ptr<T> object)
    {
        // The raw pointer stays valid because content_.objects owns the object from here on.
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
            // Only ObjectType records with a PropertyTemplate count. They are keyed by their first
            // value (such as "Model") to match object record names, and a repeated type replaces
            // the earlier one.
            const Record* propertyTemplate = type.name == "ObjectType" ? type.child("PropertyTemplate") : nullptr;
            if (propertyTemplate != nullptr) {
                templates_[type.text(0)] =
                    std::make_shared<const PropertyMap>(readProperties(propertyTemplate->child("Properties70")));
            }
        }
    }

    bool readObject(const Record& r)
    {
        const Value* idValue = r.value(0);
        // A real id such as 12.0 passes and is converted by asInteger.
        if (idValue == nullptr || !idValue->isNumber()) {
            error_ = "Damaged file: an object record '" + r.name + "' has no id";
            return false;
        }
        const int64_t id = idValue->asInteger();
        // Id 0 is taken by the root, so an object with id 0 fails here as appearing twice.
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
            // Unknown record names still become objects, so connections that name them resolve.
            object = std::make_unique<Object>(Class::Object, name);
        }
        // Defaults are attached before the own properties are set, and findProperty lets the own
        // ones win.
        const auto found = templates_.find(r.name);
        if (found != templates_.end()) {
            object->setDefaults(found->second);
        }
        for (auto& [propertyName, property] : readProperties(r.child("Properties70"))) {
            object->setProperty(std::move(property));
        }
        // The id is registered only once the object is fully read.
        ids_[id] = add(std::move(object));
        return true;
    }

    bool checkDepth()
    {
        // Uses an explicit stack, so the check itself does not recurse however deep the tree. The
        // root is depth 0, and a node at depth 1001 fails. Cycles are kept out by trees_, so the
        // walk ends; nodes without a parent are not reached from the root and are not checked.
        std::vector<std::pair<const Node*, int>> pending{{content_.root, 0}};
        while (!pending.empty()) {
            const auto [node, depth] = pending.back();
            pending.pop_back();
            if (depth > SceneBuilder::MAX_NODE_DEPTH) {
                error_ = "Too deep: the nodes nest more than " + std::to_string(SceneBuilder::MAX_NODE_DEPTH) +
                         " levels below the root";
                return false;
            }
            for (int i = 0; i < node->childCount(); ++i) {
                pending.emplace_back(node->child(i), depth + 1);
            }
        }
        return true;
    }

    static std::string textureFileName(const Record& texture)
    {
        // FileName is preferred, and RelativeFilename is used when FileName is missing or empty;
        // with neither, the name is empty.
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
        // A missing or non-numeric id reads as 0, which is the root's id.
        const auto source = ids_.find(c.integer(1));
        const auto destination = ids_.find(c.integer(2));
        if (source == ids_.end() || destination == ids_.end()) {
            return;
        }
        Object* src = source->second;
        Object* dst = destination->second;
        // The source is the child and the destination the parent.
        if (c.text(0) == "OO") {
            if (src->isA(Class::Node) && dst->isA(Class::Node)) {
                Node* child = static_cast<Node*>(src);
                Node* parent = static_cast<Node*>(dst);
                // The child has no parent, or adopt refuses it, so it heads its own tree. If the
                // parent is already in that tree, the parent descends from the child and the link
                // would close a cycle. After A adopts B, a link making A the child of B is
                // dropped. Trees are joined only after a successful adopt.
                if (!trees_.sameTree(parent, child) && parent->adopt(child)) {
                    trees_.join(parent, child);
                }
            } else if (src != dst) {
                dst->addSource(src);
            }
        } else if (c.text(0) == "OP") {
            // The property name is the fourth value. ownProperty keeps the source off the type's
            // shared, const defaults.
            const std::string& propertyName = c.text(3);
            dst->ownProperty(propertyName).addSource(src);
        }
    }

    SceneContent& content_;
    std::string& error_;
    std::map<std::string, std::shared_ptr<const PropertyMap>> templates_;
    // Maps ids to objects owned by content_.objects.
    std::map<int64_t, Object*> ids_;
    Trees trees_;
};

} // namespace

bool SceneBuilder::build(const Document& document, SceneContent& out, std::string& error)
{
    // Everything the builder makes goes into `out` and `error` through its references.
    Builder builder(out, error);
    return builder.build(document);
}

} // namespace fbx
