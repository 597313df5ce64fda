#pragma once
// Runs every live tween once per frame (frame step 6).
namespace engine {

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    void Update(float dt);
    // Kills every tween without completing (engine teardown, scene tests).
    void Clear();
};

}  // namespace engine
