// Scenario scripts: any text parses or fails with a line-numbered error, and numbers compare without
// faults.
#include <string>

#include "app/scenario/ScenarioScript.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    snack::fuzz::Setup();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const snack::ParseResult result = snack::ParseScenario(text);
    for (const snack::Command& c : result.commands) {
        (void)snack::Compare(c.value, c.op, c.value);
        (void)snack::ParseInt32(c.value.text);
    }
    return 0;
}
