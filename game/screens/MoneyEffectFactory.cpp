/*
 * Loads the effect template once into a cache that lasts as long as the process, then copies it
 * under the given parent on each call and returns the copy's component.
 */
#include "game/screens/MoneyEffectFactory.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "game/screens/MoneyRewardEffect.h"

namespace {

struct Cache {
    engine::Prefab effect;
    int loads = 0;
};

// Made on first use, so it goes before the engine's handle table at exit.
Cache& TheCache() {
    static Cache cache;
    return cache;
}

}  // namespace

MoneyRewardEffect* MoneyEffectFactory::GetCoinRewardEffect(engine::Transform* parent) {
    Cache& cache = TheCache();
    if (!cache.effect) {
        cache.effect = engine::Resources::Load(kTemplatePath);  // a missing file is logged there
        // A failed load leaves the cache empty, so the next call tries again; loads counts
        // successes only.
        if (!cache.effect) return nullptr;
        cache.loads += 1;
    }
    engine::GameObject* copy = engine::Instantiate(cache.effect, parent);
    if (!copy) return nullptr;
    auto* effect = copy->GetComponent<MoneyRewardEffect>();
    if (!effect) {
        engine::Log::Error(std::string("MoneyEffectFactory: the root of ") + kTemplatePath +
                           " has no MoneyRewardEffect");
        // The caller gets nullptr and could not remove the copy itself, so it is destroyed here.
        engine::Destroy(copy);
    }
    return effect;
}

int MoneyEffectFactory::LoadCount() { return TheCache().loads; }
