/*
 * Builds the store's strip from the skin data and then drives it through two flows. A swipe
 * changes perIndex, which recolours the dots and sets targetPos, and Update eases the scroll view
 * there frame by frame. A random unlock settles and saves its result first, then a routine plays
 * the highlight while inRandom holds off swipes and further unlocks. Init must come first, because
 * the page range, the dots and the snap positions all rest on the cells and sub-page count it
 * sets.
 */
#include "game/screens/StoreScrollPage.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "engine/math/Random.h"
#include "engine/routine/Routine.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "game/screens/SkinUiData.h"
#include "game/screens/StoreUiItem.h"
#include "game/state/GameData.h"

ENGINE_DEFINE_TYPE(StoreScrollPage)

void StoreScrollPage::Describe(engine::Fields& f) {
    f.Field("group", &StoreScrollPage::group);
    f.Field("scroll", &StoreScrollPage::scroll);
    f.Field("pointsParent", &StoreScrollPage::pointsParent);
}

void StoreScrollPage::Init(std::vector<std::shared_ptr<SkinUiData>> datas) {
    const int n = static_cast<int>(datas.size());
    // One slot per skin, filled by index: a cell that could not be made leaves its slot null, so
    // the later slots keep their sub-page.
    storeUiItems.assign(n, nullptr);
    itemPrefab = engine::Resources::Load(kCellPath);
    subPagePrefab = engine::Resources::Load(kSubPagePath);
    engine::HorizontalLayoutGroup* strip = group.Get();
    if (!strip || !itemPrefab || !subPagePrefab) {
        engine::Log::Error("StoreScrollPage: the strip has no group or its cell or sub-page template is missing", this);
        return;
    }
    engine::GameObject* groupObject = strip->gameObject();
    for (int i = 0; i < n; ++i) {
        if (i % kCellsPerPage == 0) engine::Instantiate(subPagePrefab, groupObject->transform());
        // The newest sub-page is the last child. With 8 skins, cells 0 to 5 go into the first and
        // 6 and 7 into a second.
        engine::GameObject* subPage = groupObject->GetChild(groupObject->childCount() - 1);
        engine::GameObject* cellObject = engine::Instantiate(itemPrefab, subPage->transform());
        StoreUiItem* cell = cellObject ? cellObject->GetComponent<StoreUiItem>() : nullptr;
        if (!cell) {
            engine::Log::Error(std::string("StoreScrollPage: ") + kCellPath + " has no StoreUiItem on its root", this);
            continue;
        }
        const bool selected = datas[i] && datas[i]->IsSelect();
        storeUiItems[i] = cell->Init(datas[i], this);
        if (selected) selectUiItem = storeUiItems[i];
    }
    // Counts every child of the group, so the group should be empty before Init.
    subPageCount = groupObject->childCount();

    // Each sub-page counts as three cells and two gaps wide, with the grid's own margins on both sides (room
    // for the chosen cell's ring and tick); the strip's right padding is not counted.
    const engine::GridLayoutGroup* grid = subPagePrefab.root()->GetComponent<engine::GridLayoutGroup>();
    const float subPageWidth =
        grid ? grid->padding.left + grid->padding.right + 2.0f * grid->spacing.x + 3.0f * grid->cellSize.x : 0.0f;
    // For 3 sub-pages of 600 with spacing 20 and left padding 10, this gives 40 + 1800 + 10 =
    // 1850.
    pageWidth = strip->spacing * static_cast<float>(subPageCount - 1) + subPageWidth * static_cast<float>(subPageCount) +
                strip->padding.left;
    if (groupObject->transform()->isRect())
        static_cast<engine::RectTransform*>(groupObject->transform())
            ->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, pageWidth);

    InitPoints();
    SetPointColor();
}

void StoreScrollPage::InitPoints() {
    pointPrefab = engine::Resources::Load(kPointPath);
    // The step between sub-pages in the scroll view's 0 to 1 position: 3 sub-pages give 0.5 and so
    // stops at 0, 0.5 and 1. A single one would divide by zero.
    per = subPageCount == 1 ? 0.0f : 1.0f / static_cast<float>(subPageCount - 1);
    maxPerIndex = subPageCount;
    engine::GameObject* dots = pointsParent.Get();
    if (!dots) return;
    if (dots->childCount() > subPageCount) {
        // Surplus dots are hidden, not removed, so childCount stays a steady bound for the loop.
        for (int i = subPageCount; i < dots->childCount(); ++i) dots->GetChild(i)->SetActive(false);
    } else if (pointPrefab) {
        while (dots->childCount() < maxPerIndex) engine::Instantiate(pointPrefab, dots->transform());
    }
}

void StoreScrollPage::SetPointColor() {
    engine::GameObject* dots = pointsParent.Get();
    if (!dots) return;
    // Bounded both ways: there can be more dots than sub-pages, or fewer when the dot template is
    // missing. The mark is on for every dot but the shown sub-page's.
    for (int i = 0; i < maxPerIndex && i < dots->childCount(); ++i)
        if (engine::GameObject* mark = dots->GetChild(i)->GetChild(0)) mark->SetActive(i != perIndex);
}

std::pair<int, int> StoreScrollPage::CurPageRange() const {
    const int n = static_cast<int>(storeUiItems.size());
    // Clamped to the cell count: with 8 cells, sub-page 1 covers [6, 8), and a list without cells
    // gives an empty range.
    const int first = std::min(kCellsPerPage * perIndex, n);
    return {first, std::min(first + kCellsPerPage, n)};
}

int StoreScrollPage::GetCurPageLockAmount() const {
    const auto [first, last] = CurPageRange();
    int locked = 0;
    for (int i = first; i < last; ++i)
        if (const StoreUiItem* cell = storeUiItems[i].Get(); cell && !cell->IsUnlock()) ++locked;
    return locked;
}

bool StoreScrollPage::OnRandomBtnClick(int price) {
    if (inRandom) return false;
    const auto [first, last] = CurPageRange();
    std::vector<engine::Ref<StoreUiItem>> lockItems;
    // Cells without data are passed over because the winner's Data is read below.
    for (int i = first; i < last; ++i)
        if (const StoreUiItem* cell = storeUiItems[i].Get(); cell && !cell->IsUnlock() && cell->Data)
            lockItems.push_back(storeUiItems[i]);
    const int m = static_cast<int>(lockItems.size());
    if (m == 0 || GameData::PlayerMoney() < price) return false;
    // The winner is drawn now. (8 - m) * m is a multiple of m, so the cell the highlight stops on is equally
    // likely to be any.
    const int R = m == 1 ? 1 : engine::Random::Range(0, m) + (8 - m) * m;
    // The same index the highlight ends on, as its last step is c = R - 1. With 3 locked cells and
    // a draw of 1, R is 1 + 15 = 16 and the winner is entry 15 % 3 = 0.
    const StoreUiItem* winner = lockItems[(R - 1) % m].Get();
    {
        // The payment, the unlock and the choice are kept together: the highlight only shows the result.
        GameData::Transaction unlock;
        // Cannot go below zero: the money was compared with the price above.
        GameData::SetPlayerMoney(GameData::PlayerMoney() - price);
        GameData::UnlockSkin(winner->Data->Index);
        GameData::SetCurSelectSkinIndex(winner->Data->Index);
        unlock.Commit();
    }
    StartRoutine(YieldSetSelectUi(std::move(lockItems), R));
    return true;
}

// Touches only what is shown; the save already holds the result. The candidates are Refs because
// the routine spans many frames.
engine::Routine StoreScrollPage::YieldSetSelectUi(std::vector<engine::Ref<StoreUiItem>> lockItems, int R) {
    inRandom = true;
    const int m = static_cast<int>(lockItems.size());
    // With one candidate there is nothing to cycle over, so a short pause stands in for the run.
    if (m == 1) {
        co_await engine::Seconds{0.4f};
        SetUiItemSelect(lockItems[0].Get());
        SetUiItemUnlock(lockItems[0].Get());
        inRandom = false;
        co_return;
    }
    // Scales the pauses to the number of steps, so a longer run does not drag. For R = 16, t is
    // 1/64 second: the pauses grow from 0 to 15/64, about 1.9 seconds in all.
    const float t = std::pow(1.0f / static_cast<float>(R), 1.5f);
    for (int c = 0; c < R; ++c) {
        co_await engine::Seconds{t * static_cast<float>(c)};
        SetUiItemSelect(lockItems[c % m].Get());
    }
    SetUiItemUnlock(lockItems[(R - 1) % m].Get());
    // Cleared last, so swipes and new unlocks stay refused until the winner is shown unlocked.
    inRandom = false;
}

// The old cell is cleared before the new one is set, so choosing the same cell again leaves it
// chosen.
void StoreScrollPage::SetUiItemSelect(StoreUiItem* item) {
    if (StoreUiItem* old = selectUiItem.Get()) old->SetSelectImage(false);
    selectUiItem = item;
    if (item) item->SetSelectImage(true);
}

void StoreScrollPage::SetUiItemUnlock(StoreUiItem* item) {
    if (item) item->ShowUnlocked();  // the save holds the win since the press
}

void StoreScrollPage::OnBeginDrag(const engine::PointerEventData& e) {
    // Keeps perIndex on the sub-page whose cells the highlight is cycling over.
    if (inRandom) return;
    inDrag = true;
    startTouchPos = e.position;
}

void StoreScrollPage::OnEndDrag(const engine::PointerEventData& e) {
    if (inRandom) return;
    inDrag = false;
    endTouchPos = e.position;
    offPos = endTouchPos - startTouchPos;
    // Only the direction counts, not the length: a drag from x 500 to 300 gives -200 and moves one
    // sub-page on. The end sub-pages hold, and a drag with no horizontal offset keeps the current
    // one.
    if (offPos.x > 0.0f && perIndex > 0)
        perIndex -= 1;
    else if (offPos.x < 0.0f && perIndex < maxPerIndex - 1)
        perIndex += 1;
    SetPointColor();
    // Only the target is set here; Update does the moving, and also brings the strip back when the
    // sub-page did not change.
    targetPos = GetNeighbor(perIndex);
}

void StoreScrollPage::Update() {
    if (inDrag) return;  // the scroll view follows the pointer by itself
    engine::ScrollRect* view = scroll.Get();
    if (!view) return;
    // Read afresh each frame, so the easing starts from wherever the drag left the strip. From 0
    // towards 0.5 it goes to 0.15, then 0.255, then 0.3285.
    const float p = view->horizontalNormalizedPosition();
    if (p == targetPos) return;
    // Close enough is there: the easing would otherwise move the content by ever smaller steps for good.
    view->SetHorizontalNormalizedPosition(std::abs(targetPos - p) < kSnapDone ? targetPos : p + (targetPos - p) * kSnapRate);
}

StoreUiItem* StoreScrollPage::SelectUiItem() const { return selectUiItem.Get(); }
