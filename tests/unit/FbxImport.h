// Imports FBX bytes through the reader's manager, importer and scene, for the FBX tests.
#pragma once

#include <string>
#include <vector>

#include "platform/fbx/IOSettings.h"
#include "platform/fbx/Importer.h"
#include "platform/fbx/Manager.h"
#include "platform/fbx/Scene.h"
#include "tests/support/TempDirectory.h"

class FbxImport {
public:
    // Imports an existing file.
    static FbxImport file(const std::string& path) { return FbxImport(path); }
    // Writes the bytes to a file in `directory` (a fresh one by default) and imports it.
    static FbxImport bytes(const std::string& contents, const TempDirectory& directory = TempDirectory())
    {
        return FbxImport(directory.write("scene.fbx", contents));
    }

    FbxImport(FbxImport&& other) noexcept
        : manager_(other.manager_), scene_(other.scene_), ok_(other.ok_), status_(std::move(other.status_))
    {
        other.manager_ = nullptr;
    }
    FbxImport& operator=(FbxImport&&) = delete;
    ~FbxImport()
    {
        if (manager_ != nullptr) {
            manager_->destroy();
        }
    }

    bool ok() const { return ok_; }
    const std::string& status() const { return status_; }
    fbx::Node* root() const { return scene_->rootNode(); }

    // Every node below the root, each before its children, children in index order.
    std::vector<fbx::Node*> nodes() const
    {
        std::vector<fbx::Node*> out;
        collect(root(), out);
        return out;
    }

    fbx::Node* node(const std::string& name) const
    {
        for (fbx::Node* n : nodes()) {
            if (n->name() == name) {
                return n;
            }
        }
        return nullptr;
    }

private:
    explicit FbxImport(const std::string& path)
    {
        manager_ = fbx::Manager::create();
        fbx::IOSettings* settings = fbx::IOSettings::create(manager_, "IOSRoot");
        manager_->setIOSettings(settings);
        scene_ = fbx::Scene::create(manager_, "");
        fbx::Importer* importer = fbx::Importer::create(manager_, "");
        const int format = manager_->readerRegistry().findReaderIdByDescription("FBX binary (*.fbx)");
        ok_ = importer->initialize(path, format, manager_->ioSettings()) && importer->import(scene_);
        status_ = importer->statusText();
        importer->destroy();
    }

    static void collect(fbx::Node* node, std::vector<fbx::Node*>& out)
    {
        for (int i = 0; i < node->childCount(); ++i) {
            out.push_back(node->child(i));
            collect(node->child(i), out);
        }
    }

    fbx::Manager* manager_ = nullptr;
    fbx::Scene* scene_ = nullptr;
    bool ok_ = false;
    std::string status_;
};
