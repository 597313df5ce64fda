#pragma once
// MoneyEffectFactory: makes one coin effect per reward from the template "UIPrefabs/CoinRewardEffect",
// loaded on first use and kept for the rest of the process.
namespace engine {
class Transform;
}

class MoneyRewardEffect;

class MoneyEffectFactory {
public:
    MoneyEffectFactory() = delete;

    static constexpr const char* kTemplatePath = "UIPrefabs/CoinRewardEffect";

    // A new effect under `parent` (the template's local placement kept), ready for Init; nullptr (logged)
    // when the template cannot be had or its root carries no MoneyRewardEffect.
    static MoneyRewardEffect* GetCoinRewardEffect(engine::Transform* parent);
    // How many times the template was read from the resources (1 once it is cached).
    static int LoadCount();
};
