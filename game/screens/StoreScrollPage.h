#pragma once
// StoreScrollPage: the store's strip of skin cells, in sub-pages of six (three columns, two rows) side by
// side in one horizontal scroll view, with a page dot per sub-page. A swipe flips at most one sub-page
// and the strip eases to it. It also runs the random unlock: a highlight that cycles over the shown
// sub-page's locked cells with growing pauses and unlocks the one it stops on.
//
// It sits on the scroll view's object, so the drags that move the strip reach it too.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/routine/Routine.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class GameObject;
class GridLayoutGroup;
class HorizontalLayoutGroup;
class ScrollRect;
}  // namespace engine

class SkinUiData;
class StoreUiItem;

class StoreScrollPage : public engine::Component, public engine::IDragHandler {
    ENGINE_COMPONENT(StoreScrollPage)
public:
    static constexpr int kCellsPerPage = 6;
    static constexpr const char* kCellPath = "UIPrefabs/StoreRandomUnlockUiItem";
    static constexpr const char* kSubPagePath = "UIPrefabs/StoreSubPage";
    static constexpr const char* kPointPath = "UIPrefabs/ShopPoint";
    static constexpr float kSnapRate = 0.3f;   // share of the way to the target covered each frame
    static constexpr float kSnapDone = 1e-4f;  // this near the target the strip stands on it

    static void Describe(engine::Fields& f);

    engine::Ref<engine::HorizontalLayoutGroup> group;
    engine::Ref<engine::ScrollRect> scroll;
    engine::Ref<engine::GameObject> pointsParent;

    // Builds a cell per skin in data order, the sub-pages, the strip's width and the dots.
    void Init(std::vector<std::shared_ptr<SkinUiData>> datas);
    void InitPoints();
    void SetPointColor();
    int GetCurrentPageIndex() const { return perIndex; }
    // Locked cells on the shown sub-page.
    int GetCurPageLockAmount() const;
    // The random unlock over the shown sub-page's locked cells: draws the winner, keeps the payment of
    // `price`, the unlock and the choice in one transaction, then starts the highlight that shows it.
    // False, with nothing paid, when there is no locked cell, the money falls short or one already runs.
    bool OnRandomBtnClick(int price);
    void SetUiItemSelect(StoreUiItem* item);
    void SetUiItemUnlock(StoreUiItem* item);
    float GetNeighbor(int curentIndex) const { return per * static_cast<float>(curentIndex); }
    void UpdateProgressNewUnlock() {}

    void OnBeginDrag(const engine::PointerEventData& e) override;
    void OnDrag(const engine::PointerEventData& /*e*/) override {}
    void OnEndDrag(const engine::PointerEventData& e) override;
    void Update() override;

    bool CanControl() const { return !inRandom; }
    int SubPageCount() const { return subPageCount; }
    int MaxPerIndex() const { return maxPerIndex; }
    float Per() const { return per; }
    float TargetPos() const { return targetPos; }
    float PageWidth() const { return pageWidth; }
    const std::vector<engine::Ref<StoreUiItem>>& StoreUiItems() const { return storeUiItems; }
    StoreUiItem* SelectUiItem() const;

private:
    // Indices of the shown sub-page's cells: [first, last).
    std::pair<int, int> CurPageRange() const;
    // Cycles the highlight over the candidates in R steps and shows the one it stops on unlocked.
    engine::Routine YieldSetSelectUi(std::vector<engine::Ref<StoreUiItem>> lockItems, int R);

    engine::Prefab itemPrefab;
    engine::Prefab subPagePrefab;
    float pageWidth = 0.0f;
    bool inDrag = false;
    int subPageCount = 0;
    float per = 0.0f;
    float targetPos = 0.0f;
    glm::vec2 startTouchPos{0.0f};
    glm::vec2 endTouchPos{0.0f};
    glm::vec2 offPos{0.0f};
    int perIndex = 0;
    int maxPerIndex = 0;
    bool inRandom = false;
    engine::Prefab pointPrefab;
    std::vector<engine::Ref<StoreUiItem>> storeUiItems;
    engine::Ref<StoreUiItem> selectUiItem;
};
