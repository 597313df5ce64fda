#include "engine/core/Budget.h"

#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "engine/base/Log.h"

namespace engine {

void ReportOverBudget(const Budget& budget, size_t grownTo) {
    // Names are kept as views of the budgets' own names, so a list that stays past its budget is looked up
    // on every check without asking the heap; only the first report of a name adds it.
    static std::mutex mutex;
    static std::set<std::string_view> reported;
    {
        std::lock_guard lock(mutex);
        if (reported.contains(budget.name)) return;
        reported.insert(budget.name);
    }
    Log::Warning("Budget " + std::string(budget.name) + " of " + std::to_string(budget.count) +
                 " outgrown: the list grew to room for " + std::to_string(grownTo) +
                 " during play; raise it in the engine's MemoryBudget");
}

}  // namespace engine
