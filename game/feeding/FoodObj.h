#pragma once
// FoodObj: a food piece riding on a character. Its first child is the visible model, which starts bobbing
// up and down after a random pause, so pieces on one chain do not move in step.
#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

class FoodObj : public engine::Component {
    ENGINE_COMPONENT(FoodObj)
public:
    static constexpr float kMaxBobDelay = 2.0f;  // seconds
    static constexpr float kBobHeight = 0.1f;    // local units above the model's rest place
    static constexpr float kBobDuration = 1.0f;  // seconds one way

    static void Describe(engine::Fields& f);

    // Power this piece adds to each countdown tap; set when the piece is made.
    int AddPower() const { return addPower_; }
    void SetAddPower(int value) { addPower_ = value; }

    void Start() override;

private:
    engine::Routine Bob();

    int addPower_ = 0;
};
