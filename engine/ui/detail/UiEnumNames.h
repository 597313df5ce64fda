#pragma once
// Names of the UI enums in data files. Only the UI's .cpp files include this (it pulls in the JSON reader).
#include "engine/core/Describe.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextAnchor.h"

namespace engine {
ENGINE_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
            LowerCenter, LowerRight)
ENGINE_ENUM(UiScaleMode, ConstantPixelSize, ScaleWithScreenSize)
ENGINE_ENUM(ScreenMatchMode, MatchWidthOrHeight, Expand)
ENGINE_ENUM(ImageType, Simple, Filled)
ENGINE_ENUM(ImageFillMethod, Horizontal, Vertical, Radial360)
ENGINE_ENUM(SelectionTransition, None, ColorTint, Scale, ColorTintAndScale)
ENGINE_ENUM(SliderDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom)
ENGINE_ENUM(ScrollMovement, Unrestricted, Elastic, Clamped)
ENGINE_ENUM(GridCorner, UpperLeft, UpperRight, LowerLeft, LowerRight)
ENGINE_ENUM(GridAxis, Horizontal, Vertical)
ENGINE_ENUM(GridConstraint, Flexible, FixedColumnCount, FixedRowCount)
ENGINE_ENUM(FitMode, Unconstrained, PreferredSize)
}  // namespace engine
