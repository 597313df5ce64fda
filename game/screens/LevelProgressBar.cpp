#include "game/screens/LevelProgressBar.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/state/GameData.h"

ENGINE_DEFINE_TYPE(LevelProgressBar)

void LevelProgressBar::Describe(engine::Fields& f) { f.Field("greenBar", &LevelProgressBar::greenBar); }

void LevelProgressBar::Start() {
    mAllLevelItems.clear();
    for (LevelItem* item : gameObject()->GetComponentsInChildren<LevelItem>()) mAllLevelItems.emplace_back(item);
    collected_ = true;
    SetUILevelProgress();
}

void LevelProgressBar::SetUILevelProgress() {
    const int level = GameData::CurGameLevel();
    const int perBlock = GameData::MaxGameLevel;
    if (perBlock < 1) {
        engine::Log::Error("LevelProgressBar: a block of levels needs at least one level", this);
        return;
    }
    // Truncating remainder: a negative counter gives a negative k, an empty bar and no marker reached.
    const int k = level % perBlock;
    const float step = perBlock > 1 ? 1.0f / static_cast<float>(perBlock - 1) : 0.0f;
    if (engine::Image* bar = greenBar.Get()) bar->SetFillAmount(step * static_cast<float>(k));
    if (!collected_) return;  // the markers are labelled when the bar starts
    for (size_t i = 0; i < mAllLevelItems.size(); ++i) {
        LevelItem* item = mAllLevelItems[i].Get();
        if (!item) continue;
        const int index = static_cast<int>(i);
        // Wide sum: the markers of the last block below the int limit read the limit, not a wrapped number.
        const int64_t shown = static_cast<int64_t>(level) - k + 1 + index;
        item->LevelItemSetActive(static_cast<int>(std::min<int64_t>(shown, std::numeric_limits<int>::max())),
                                 index <= k);
    }
}
