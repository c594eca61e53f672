#pragma once

#include <cstddef>
#include <optional>

#include "layout/LayoutMode.h"
#include "layout/LayoutOperation.h"
#include "layout/LayoutResult.h"
#include "layout/ScreenFrames.h"
#include "layout/ScreenSnapshot.h"
#include "platform/Geometry.h"
#include "store/LayoutMirror.h"
#include "store/RuleMirror.h"

namespace tilora {

// Target frames. All rectangles are in program coordinates; a visible frame is a
// screen's usable area as ScreenFrames reports it. Nothing here moves a window.

// The target of a layout command for a window with frame `current` on the screen
// with visible frame `visible`. None only for moveToOtherScreen, when there is no
// other screen or the window's screen cannot be told from `visible`.
std::optional<LayoutResult> layoutResultForMode(const LayoutMode& mode, Rect current, Rect visible,
                                                const ScreenSnapshot& screens);

// The `index`th area of a rule as fractions of a screen; none for an empty
// selection, automatic full screen, an unknown mode or a grid larger than 8 × 8.
std::optional<Rect> ruleArea(std::size_t index, const RuleMirror& rule);

// The target of a rule's `index`th area, on the screen the rule names, else on the
// window's screen (`windowScreen`, its visible frame), else on the first screen.
std::optional<LayoutResult> layoutResultForRule(const ScreenSnapshot& screens,
                                                std::optional<Rect> windowScreen, std::size_t index,
                                                const RuleMirror& rule);
// The same for a window on `screen` (null when it is on none).
std::optional<LayoutResult> layoutResultForRule(const ScreenFrames& frames, const ScreenRef& screen,
                                                std::size_t index, const RuleMirror& rule);

// Puts a window back where a remembered layout says, on the screen it was
// remembered on when that screen is connected, else on the window's own screen.
LayoutOperation operationForLayout(const ScreenFrames& frames, const LayoutMirror& layout,
                                   const WindowRef& window);

}  // namespace tilora
