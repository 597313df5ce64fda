#pragma once
// ObjectContainer: owns a list of root objects. A live container is part of the running game (the active
// scene, or the objects that survive scene loads); an inert one holds a template, on which no hook runs.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/List.h"

namespace engine {

class GameObject;

class ObjectContainer {
public:
    // Pooled like a parent's child list: the next scene's roots reuse the list the last scene let go.
    using RootList = List<std::unique_ptr<GameObject>>;

    explicit ObjectContainer(bool live, std::string name = {});
    ~ObjectContainer();
    ObjectContainer(const ObjectContainer&) = delete;
    ObjectContainer& operator=(const ObjectContainer&) = delete;

    bool isLive() const { return live_; }
    const std::string& name() const { return name_; }
    const RootList& roots() const { return roots_; }

    // Takes a root. Activation hooks do not run here: callers decide when (see ActivateAll).
    GameObject* AddRoot(std::unique_ptr<GameObject> root, int index = -1);
    std::unique_ptr<GameObject> RemoveRoot(GameObject* root);
    int IndexOf(const GameObject* root) const;
    void MoveRoot(GameObject* root, int index);

    // Turns an inert container live and activates every root, with Awake/OnEnable sorted by the types'
    // execution order, then by hierarchy.
    void MakeLiveAndActivate();

private:
    bool live_;
    std::string name_;
    RootList roots_;
};

}  // namespace engine
