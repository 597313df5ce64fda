// The two-frame blink: it alternates every changeDelay and picks up where it stopped after a pause.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/feeding/ClickAnima.h"

using engine::GameObject;

TEST(ClickAnima, AfterAPauseTheBlinkGoesOnWithTheFrameThatWasDueNext) {
    // The same expectations run for both ways of pausing: switching off the component alone and
    // switching off its whole object.
    for (const bool byObject : {false, true}) {
        engine::Engine engine;
        GameObject* g1 = GameObject::Create("Hand");
        GameObject* g2 = GameObject::Create("HandPressed");
        GameObject* hint = GameObject::Create("Hint");
        // The hint is inactive while its fields are filled in, so the blink first starts with both
        // frames and the delay in place.
        hint->SetActive(false);
        auto* blink = hint->AddComponent<ClickAnima>();
        blink->g1 = g1;
        blink->g2 = g2;
        blink->changeDelay = 0.1f;
        hint->SetActive(true);  // the first frame shows at once
        EXPECT_TRUE(g1->activeSelf());
        EXPECT_FALSE(g2->activeSelf());

        auto pause = [&](bool on) {
            if (byObject)
                hint->SetActive(on);
            else
                blink->SetEnabled(on);
        };
        pause(false);
        // Half a second is five change delays, long enough for a blink that kept running to swap.
        for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 60);
        EXPECT_TRUE(g1->activeSelf()) << "nothing swaps while paused";
        pause(true);
        EXPECT_FALSE(g1->activeSelf()) << (byObject ? "object" : "component") << ": g2 was due, not g1";
        EXPECT_TRUE(g2->activeSelf());

        // One blink loop, not two: about ten swaps a second.
        int swaps = 0;
        bool last = g1->activeSelf();
        for (int i = 0; i < 60; ++i) {
            engine.Frame(1.0f / 60);
            if (g1->activeSelf() != last) ++swaps;
            last = g1->activeSelf();
            EXPECT_NE(g1->activeSelf(), g2->activeSelf());
        }
        // Ten delays of 0.1 s fit in 60 frames. If frame rounding stretches a delay from 6 frames
        // to 7, 60 / 7 still gives 8 swaps; a second loop would break this range or the
        // one-visible check above.
        EXPECT_GE(swaps, 8);
        EXPECT_LE(swaps, 10);
    }
}
