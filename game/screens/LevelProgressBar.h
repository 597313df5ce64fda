#pragma once
// LevelProgressBar: the begin panel's bar of level markers. The levels come in blocks of
// GameData::MaxGameLevel; the bar fills up to the coming level of the current block and each marker reads
// one level of that block, shown as reached up to and including the coming level.
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "game/screens/LevelItem.h"

namespace engine {
class Image;
}

class LevelProgressBar : public engine::Component {
    ENGINE_COMPONENT(LevelProgressBar)
public:
    static void Describe(engine::Fields& f);

    engine::Ref<engine::Image> greenBar;  // a filled image, 0..1

    // Collects the markers among the active descendants, in hierarchy order, then redraws.
    void Start() override;
    // Redraws the bar from the stored level. Before the markers are collected only the fill is set.
    void SetUILevelProgress();

    const std::vector<engine::Ref<LevelItem>>& AllLevelItems() const { return mAllLevelItems; }
    bool ItemsCollected() const { return collected_; }

private:
    std::vector<engine::Ref<LevelItem>> mAllLevelItems;
    bool collected_ = false;
};
