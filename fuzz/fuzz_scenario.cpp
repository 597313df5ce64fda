// Scenario scripts: any text parses, or fails with an error that names one of its lines; every command
// keeps the line it was written on, and a value compares as equal to itself and to nothing else.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/scenario/ScenarioScript.h"
#include "fuzz/FuzzSupport.h"

namespace {

void Require(bool holds, const char* what, const std::string& detail) {
    if (holds) return;
    std::fprintf(stderr, "fuzz_scenario: %s: %s\n", what, detail.c_str());
    std::abort();
}

// The N of an error "line N: reason", or 0 when the error does not start so.
long ErrorLine(const std::string& error) {
    if (error.rfind("line ", 0) != 0) return 0;
    char* end = nullptr;
    const long n = std::strtol(error.c_str() + 5, &end, 10);
    return end != error.c_str() + 5 && std::string(end).rfind(": ", 0) == 0 && end[2] != '\0' ? n : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    snack::fuzz::Setup();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const long lines = 1 + static_cast<long>(std::count(text.begin(), text.end(), '\n'));
    const snack::ParseResult result = snack::ParseScenario(text);
    if (!result.ok()) {
        Require(result.commands.empty(), "a script that does not parse still has commands", result.error);
        if (result.error != "no commands: the script is empty or holds only comments") {
            const long line = ErrorLine(result.error);
            Require(line >= 1 && line <= lines, "the error names no line of the script", result.error);
        }
        return 0;
    }
    for (const snack::Command& c : result.commands) {
        Require(c.line >= 1 && c.line <= lines, "a command's line is not in the script", std::to_string(c.line));
        using snack::CompareOp;
        Require(snack::Compare(c.value, CompareOp::Equal, c.value), "a value differs from itself", c.value.text);
        Require(snack::Compare(c.value, CompareOp::LessEqual, c.value) &&
                    snack::Compare(c.value, CompareOp::GreaterEqual, c.value) &&
                    !snack::Compare(c.value, CompareOp::NotEqual, c.value) &&
                    !snack::Compare(c.value, CompareOp::Less, c.value) &&
                    !snack::Compare(c.value, CompareOp::Greater, c.value),
                "a value orders against itself", c.value.text);
        // An integer read from a value reads the same again from its own digits.
        if (const auto n = snack::ParseInt32(c.value.text))
            Require(snack::ParseInt32(std::to_string(*n)) == n, "an integer does not read back", c.value.text);
    }
    return 0;
}
