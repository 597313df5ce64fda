#pragma once
// SkinUiData: one store cell's view of a skin: what it shows, which skin it is, and whether that skin is
// unlocked and chosen. Shared between the panel that builds it and the cell that shows it.
#include "game/screens/SkinAssetData.h"

class SkinUiData {
public:
    SkinUiData(SkinIcon mainImg, int index, bool isUnlock, bool isSelect)
        : MainImg(std::move(mainImg)), Index(index), isUnlock_(isUnlock), isSelect_(isSelect) {}
    virtual ~SkinUiData() = default;

    virtual bool IsUnlock() const { return isUnlock_; }
    virtual void SetIsUnlock(bool value) { isUnlock_ = value; }
    virtual bool IsSelect() const { return isSelect_; }
    virtual void SetIsSelect(bool value) { isSelect_ = value; }

    SkinIcon MainImg;
    int Index = 0;

private:
    bool isUnlock_ = false;
    bool isSelect_ = false;
};
