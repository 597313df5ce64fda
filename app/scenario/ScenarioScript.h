#pragma once
// A scenario: one command a line, '#' starts a comment. Parsing checks every line before anything runs,
// so a script with a typo fails at once (exit status 2) instead of halfway through a run.
// Repeats unfold while parsing: "tap X Y TIMES" taps TIMES times (each a frame down and a frame up), and
// the lines between "repeat TIMES" and "end" run TIMES times over (blocks nest). A command keeps the line
// it was written on, so a failure in a repeat names that line.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace snack {

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };
const char* ToString(CompareOp op);

// A literal on the right of an expect: a number, a bool or a string.
struct ScenarioValue {
    std::string text;          // as written (quotes removed)
    std::optional<double> number;
    bool quoted = false;
};

struct Command {
    enum class Kind {
        PrefsSet, Boot, Wait, Press, Move, Release, Tap, Key, Click, WalkTo, Screenshot, Focus,
        PrintPrefs, PrintObject, PrintText, ExpectPrefs, ExpectText, ExpectActive, ExpectObject
    };
    Kind kind;
    int line = 0;
    std::string path;     // PATH, KEY, FILE or key NAME
    std::string field;    // FIELD of expect object ("position.x", "Animator.speed")
    float x = 0, y = 0;   // press / move / tap, viewport 0..1
    float seconds = 0;    // wait, move
    CompareOp op = CompareOp::Equal;
    ScenarioValue value;  // prefs set VALUE, expect right-hand side, focus lost|gained
};

struct ParseResult {
    std::vector<Command> commands;
    std::string error;  // "line N: ..." when the script does not parse
    bool ok() const { return error.empty(); }
};

ParseResult ParseScenario(const std::string& text);

// The value of a decimal integer written as an optional "-" and digits only, when it fits in 32 bits
// ("2." and "1e3" are not integers).
std::optional<int> ParseInt32(std::string_view text);

// Compares with the runner's rules: numbers with a tolerance of 1e-4, other values as text.
bool Compare(const ScenarioValue& actual, CompareOp op, const ScenarioValue& expected);

}  // namespace snack
