/*
 * Turns the text of a script into a flat list of commands and supplies the comparison used to
 * judge values. ParseScenario reads line by line: Tokenize splits a line into words, then a
 * LineParser made for that line builds one command or an error. The "repeat" and "end" lines never
 * reach LineParser; a stack of open blocks pairs them, and closing one appends copies of its
 * commands, so the finished list holds no loops. The first error ends the parse and empties the
 * list.
 */
#include "app/scenario/ScenarioScript.h"

// Contents: the script's limits; words (numbers, quoted text, counts, comparisons); LineParser, one
// command per line (setup, finger, named, print, expect); repeat blocks; ParseScenario; comparing values.

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace snack {
namespace {

// Compare treats two numbers this close as equal, so it shifts the edges of < and > as well as
// those of == and !=.
constexpr double kTolerance = 1e-4;
// An hour of game time: far beyond any scenario, and few enough frames to count in an int.
constexpr float kMaxScriptSeconds = 3600.0f;
// Repeats multiply: a script may unfold to this many commands and no more.
constexpr size_t kMaxCommands = 100000;
// The bound on one written count. Nested blocks multiply their counts, which is why Repeat also
// checks the size of the whole list.
constexpr int kMaxTimes = 10000;
// A finger's point, in viewport units, may lie a little past the screen (a drag off an edge), never far:
// a huge one would turn the character's position into NaN.
constexpr float kMinPoint = -1.0f, kMaxPoint = 2.0f;

// Accepts the word only when strtod consumes all of it: "1.5" gives 1.5, while "1.5x" stops early
// and gives nothing. strtod also reads "inf" and "nan" and returns infinity for a literal too
// large for a double, so the isfinite test is what keeps those out of later arithmetic.
std::optional<double> ParseNumber(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Splits a line into words; a double-quoted word may hold spaces and \" or \\.
bool Tokenize(const std::string& line, std::vector<ScenarioValue>& out, std::string& error) {
    size_t i = 0;
    while (i < line.size()) {
        // isspace is undefined for negative values, which bytes of UTF-8 text can be where char is
        // signed, hence the cast here and in the loop below.
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        // Tested only where a word would begin, so a '#' inside a bare word or inside quotes stays
        // part of the text: a#b is one word.
        if (line[i] == '#') break;
        ScenarioValue w;
        if (line[i] == '"') {
            // A quoted word keeps its number empty even when it holds digits, so it is refused
            // where a number is needed and compared as text in an expect.
            w.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                // After a backslash the next character is taken as it is, except that n becomes a
                // line break. A backslash that ends the line has nothing to escape; it is kept,
                // and the word then fails as unterminated.
                if (c == '\\' && i < line.size()) {
                    char n = line[i++];
                    w.text += n == 'n' ? '\n' : n;
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    w.text += c;
                }
            }
            if (!closed) {
                error = "unterminated string";
                return false;
            }
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) w.text += line[i++];
            w.number = ParseNumber(w.text);
        }
        // An empty pair of quotes still adds a word, with empty text, so a command can be given an
        // empty value.
        out.push_back(std::move(w));
    }
    return true;
}

// A repeat count: a whole number from 1 to kMaxTimes.
bool Count(const ScenarioValue& word, int& out, std::string& error) {
    // ParseInt32 rather than the word's number, so "2.0" and "1e3" are refused although both are
    // valid numbers. A quoted count is refused too.
    const std::optional<int> n = word.quoted ? std::nullopt : ParseInt32(word.text);
    if (!n || *n < 1 || *n > kMaxTimes) {
        error = "\"" + word.text + "\" is not a count from 1 to " + std::to_string(kMaxTimes);
        return false;
    }
    out = *n;
    return true;
}

// The spellings must stay in step with ToString and with the list in ParseExpect's error message.
// A single "=" matches none of them and gives nothing.
std::optional<CompareOp> ParseOp(const std::string& s) {
    if (s == "==") return CompareOp::Equal;
    if (s == "!=") return CompareOp::NotEqual;
    if (s == "<") return CompareOp::Less;
    if (s == "<=") return CompareOp::LessEqual;
    if (s == ">") return CompareOp::Greater;
    if (s == ">=") return CompareOp::GreaterEqual;
    return std::nullopt;
}

// Holds the words of one line and turns them into one Command. It is made afresh for each line,
// since times_ keeps the count of that line's tap. The words must not be empty, because Parse
// reads the first without checking; ParseScenario skips blank lines before it gets here.
class LineParser {
public:
    LineParser(std::vector<ScenarioValue> words, int line) : w_(std::move(words)), line_(line) {}

    std::optional<Command> Parse(std::string& error) {
        // Command gives its kind no default, so each path that returns a command has to set it
        // first.
        Command c;
        c.line = line_;
        const std::string& verb = w_[0].text;
        if (verb == "prefs") return ParsePrefs(c, error);
        if (verb == "boot") {
            if (!Need(1, "boot", error)) return std::nullopt;
            c.kind = Command::Kind::Boot;
            return c;
        }
        if (verb == "wait") {
            if (!Need(2, "wait SECONDS", error) || !Duration(1, c, error)) return std::nullopt;
            c.kind = Command::Kind::Wait;
            return c;
        }
        if (verb == "press" || verb == "tap" || verb == "move" || verb == "release")
            return ParseFinger(verb, c, error);
        if (verb == "key" || verb == "click" || verb == "walkto" || verb == "screenshot")
            return ParseNamed(verb, c, error);
        if (verb == "focus") return ParseFocus(c, error);
        if (verb == "print") return ParsePrint(c, error);
        if (verb == "expect") return ParseExpect(c, error);
        error = "unknown command \"" + verb + "\"";
        return std::nullopt;
    }

private:
    // The checks of one word; each sets `error` when it refuses.
    bool Need(size_t n, const std::string& usage, std::string& error) const {
        // The count includes the verb itself: "wait 2" is two words. Callers check it before they
        // index into w_, which has no bounds check of its own.
        if (w_.size() != n) {
            error = "expected \"" + usage + "\"";
            return false;
        }
        return true;
    }

    bool Number(size_t i, float& out, std::string& error) const {
        if (!w_[i].number) {
            error = "\"" + w_[i].text + "\" is not a number";
            return false;
        }
        out = static_cast<float>(*w_[i].number);
        return true;
    }

    // A duration too long to step through (it would wrap round to no wait at all) is refused.
    bool Duration(size_t i, Command& c, std::string& error) const {
        if (!Number(i, c.seconds, error)) return false;
        if (c.seconds < 0) {
            error = "a wait cannot be negative";
            return false;
        }
        // The limit itself is allowed: 3600 passes and 3601 is refused.
        if (c.seconds > kMaxScriptSeconds) {
            error = "\"" + w_[i].text + "\" seconds is longer than the " + std::to_string(int(kMaxScriptSeconds)) +
                    " a script may wait";
            return false;
        }
        return true;
    }

    bool Point(size_t i, float& out, std::string& error) const {
        if (!Number(i, out, error)) return false;
        if (out < kMinPoint || out > kMaxPoint) {
            error = "\"" + w_[i].text + "\" is far outside the screen (viewport points run from 0 to 1)";
            return false;
        }
        return true;
    }

    std::optional<Command> ParsePrefs(Command& c, std::string& error) const {
        if (!Need(4, "prefs set KEY VALUE", error) || w_[1].text != "set") {
            // Either half of the test above can fail. Need has already written its message when
            // the word count is wrong; a wrong second word leaves the error empty, so it is filled
            // in here. This relies on the caller passing an empty error for each line.
            if (error.empty()) error = "expected \"prefs set KEY VALUE\"";
            return std::nullopt;
        }
        c.kind = Command::Kind::PrefsSet;
        c.path = w_[2].text;
        // The whole word is kept, not just its text, so whoever runs the command can still tell 5
        // from "5" in quotes.
        c.value = w_[3];
        return c;
    }

    // press X Y, tap X Y [TIMES], move X Y [SECONDS], release.
    std::optional<Command> ParseFinger(const std::string& verb, Command& c, std::string& error) {
        if (verb == "release") {
            if (!Need(1, "release", error)) return std::nullopt;
            c.kind = Command::Kind::Release;
            return c;
        }
        if (verb == "press") {
            if (!Need(3, "press X Y", error) || !Point(1, c.x, error) || !Point(2, c.y, error)) return std::nullopt;
            c.kind = Command::Kind::Press;
            return c;
        }
        const bool tap = verb == "tap";
        if (w_.size() != 3 && w_.size() != 4) {
            error = tap ? "expected \"tap X Y [TIMES]\"" : "expected \"move X Y [SECONDS]\"";
            return std::nullopt;
        }
        if (!Point(1, c.x, error) || !Point(2, c.y, error)) return std::nullopt;
        // The optional fourth word means different things: for a tap Count puts it in times_,
        // outside the command, and for a move Duration puts it in c.seconds. Without it a tap
        // happens once and a move has 0 seconds.
        if (w_.size() == 4 && !(tap ? Count(w_[3], times_, error) : Duration(3, c, error))) return std::nullopt;
        c.kind = tap ? Command::Kind::Tap : Command::Kind::Move;
        return c;
    }

    // key NAME, click PATH, walkto PATH, screenshot FILE.
    std::optional<Command> ParseNamed(const std::string& verb, Command& c, std::string& error) const {
        if (!Need(2, verb + " " + (verb == "key" ? "NAME" : verb == "screenshot" ? "FILE" : "PATH"), error))
            return std::nullopt;
        // Screenshot is what remains after the other three, which holds because Parse sends only
        // these four verbs here. A new verb needs a branch in this chain as well as in Parse, or
        // it would become a screenshot.
        c.kind = verb == "key" ? Command::Kind::Key
                 : verb == "click" ? Command::Kind::Click
                 : verb == "walkto" ? Command::Kind::WalkTo
                                    : Command::Kind::Screenshot;
        c.path = w_[1].text;
        return c;
    }

    std::optional<Command> ParseFocus(Command& c, std::string& error) const {
        if (!Need(2, "focus lost|gained", error) || (w_[1].text != "lost" && w_[1].text != "gained")) {
            if (error.empty()) error = "expected \"focus lost|gained\"";
            return std::nullopt;
        }
        c.kind = Command::Kind::Focus;
        // The word itself travels in value, already known to be exactly "lost" or "gained".
        c.value = w_[1];
        return c;
    }

    std::optional<Command> ParsePrint(Command& c, std::string& error) const {
        if (w_.size() == 2 && w_[1].text == "prefs") {
            c.kind = Command::Kind::PrintPrefs;
            return c;
        }
        if (w_.size() == 3 && (w_[1].text == "object" || w_[1].text == "text")) {
            c.kind = w_[1].text == "object" ? Command::Kind::PrintObject : Command::Kind::PrintText;
            c.path = w_[2].text;
            return c;
        }
        error = "expected \"print prefs\", \"print object PATH\" or \"print text PATH\"";
        return std::nullopt;
    }

    std::optional<Command> ParseExpect(Command& c, std::string& error) {
        if (w_.size() < 2) {
            error = "expected \"expect prefs|text|active|object ...\"";
            return std::nullopt;
        }
        const std::string& what = w_[1].text;
        // This form has no operator, so it is handled before the five-word check below, and op
        // keeps its default of Equal.
        if (what == "active") {
            if (w_.size() != 4 || (w_[3].text != "true" && w_[3].text != "false")) {
                error = "expected \"expect active PATH true|false\"";
                return std::nullopt;
            }
            c.kind = Command::Kind::ExpectActive;
            c.path = w_[2].text;
            c.value = w_[3];
            return c;
        }
        // Checked before the word count, so a misspelled kind is reported by name instead of as a
        // wrong number of words.
        if (what != "prefs" && what != "text" && what != "object") {
            error = "unknown expectation \"" + what + "\"";
            return std::nullopt;
        }
        if (w_.size() != 5) {
            error = "expected \"expect " + what + " " + (what == "prefs" ? "KEY" : "PATH") + " OP VALUE\"";
            return std::nullopt;
        }
        auto op = ParseOp(w_[3].text);
        if (!op) {
            error = "unknown comparison \"" + w_[3].text + "\" (use == != < <= > >=)";
            return std::nullopt;
        }
        c.op = *op;
        c.value = w_[4];
        if (what == "prefs") {
            c.kind = Command::Kind::ExpectPrefs;
            c.path = w_[2].text;
        } else if (what == "text") {
            c.kind = Command::Kind::ExpectText;
            c.path = w_[2].text;
        } else {
            // PATH.FIELD: the field starts at the first '.' after the last '/'.
            const std::string& target = w_[2].text;
            // With "Track/Wall.position.x" the slash is at 5 and the dot at 10, giving path
            // "Track/Wall" and field "position.x". Searching from the last slash lets earlier
            // steps contain dots: "a.b/c.x" splits into "a.b/c" and "x". The last step's own name
            // cannot contain one.
            const size_t slash = target.rfind('/');
            const size_t dot = target.find('.', slash == std::string::npos ? 0 : slash);
            // Refuses a target with no dot, with nothing before it, or with nothing after it.
            if (dot == std::string::npos || dot == 0 || dot + 1 >= target.size()) {
                error = "expected \"expect object PATH.FIELD OP VALUE\"";
                return std::nullopt;
            }
            c.kind = Command::Kind::ExpectObject;
            c.path = target.substr(0, dot);
            c.field = target.substr(dot + 1);
        }
        return c;
    }

public:
    // How many times the parsed command runs in a row (tap X Y TIMES).
    int times() const { return times_; }

private:
    std::vector<ScenarioValue> w_;
    int line_;
    int times_ = 1;
};

// A block opened by "repeat N": its count and where its commands start.
struct OpenRepeat {
    // The line of the "repeat" itself, used when the block is never closed or unfolds to too many
    // commands.
    int line;
    int count;
    // An index, not a pointer or iterator, because the list may reallocate while the block's
    // commands are added.
    size_t first;
};

// Adds `times` copies of the commands from `first` on to the end (a closed repeat block or a tap with a
// count), refusing a script that would grow past kMaxCommands.
bool Repeat(std::vector<Command>& commands, size_t first, int times, std::string& error) {
    // Measured before any copy is added, so the loops below copy only the original block and not
    // their own output. An empty block gives 0 and adds nothing.
    const size_t block = commands.size() - first;
    if (times > 0 && commands.size() + block * static_cast<size_t>(times) > kMaxCommands) {
        error = "the repeat makes more than " + std::to_string(kMaxCommands) + " commands";
        return false;
    }
    commands.reserve(commands.size() + block * static_cast<size_t>(times));
    for (int t = 0; t < times; ++t)
        for (size_t i = 0; i < block; ++i) commands.push_back(commands[first + i]);
    return true;
}

}  // namespace

// The "?" is reached only by a value outside the enumerators.
const char* ToString(CompareOp op) {
    switch (op) {
        case CompareOp::Equal: return "==";
        case CompareOp::NotEqual: return "!=";
        case CompareOp::Less: return "<";
        case CompareOp::LessEqual: return "<=";
        case CompareOp::Greater: return ">";
        case CompareOp::GreaterEqual: return ">=";
    }
    return "?";
}

ParseResult ParseScenario(const std::string& text) {
    ParseResult result;
    // Editors on some systems start UTF-8 files with a byte-order mark.
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    // Left in place, the mark would stick to the first word and make it an unknown command.
    std::istringstream in(text.starts_with(kBom) ? text.substr(kBom.size()) : text);
    std::string line;
    int number = 0;
    std::vector<OpenRepeat> open;
    // Clearing the list means a failed parse hands back no commands, so the lines before the error
    // cannot be run by mistake.
    auto fail = [&](int at, const std::string& error) {
        result.commands.clear();
        result.error = "line " + std::to_string(at) + ": " + error;
        return result;
    };
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the numbers match those an editor
        // shows.
        ++number;
        std::vector<ScenarioValue> words;
        std::string error;
        if (!Tokenize(line, words, error)) return fail(number, error);
        if (words.empty()) continue;
        if (words[0].text == "repeat" && !words[0].quoted) {
            int count = 0;
            if (words.size() != 2) return fail(number, "expected \"repeat TIMES\"");
            if (!Count(words[1], count, error)) return fail(number, error);
            // The block's first command will be the next one added, so the current size is its
            // index.
            open.push_back({number, count, result.commands.size()});
            continue;
        }
        if (words[0].text == "end" && !words[0].quoted) {
            if (words.size() != 1) return fail(number, "expected \"end\"");
            if (open.empty()) return fail(number, "\"end\" without a \"repeat\"");
            // The last block opened is the first to close, so an inner block is fully unfolded
            // before the outer one copies it.
            const OpenRepeat block = open.back();
            open.pop_back();
            // The block is already in the list once, hence count - 1 copies. A "repeat 3" around
            // "tap 0.5 0.5 2" holds 2 commands at its "end", and 2 more copies of those make 6.
            if (!Repeat(result.commands, block.first, block.count - 1, error)) return fail(block.line, error);
            continue;
        }
        // The words are moved out here, so this loop must not read them afterwards.
        LineParser p(std::move(words), number);
        auto c = p.Parse(error);
        if (!c) return fail(number, error);
        result.commands.push_back(std::move(*c));
        // The command just added is treated as a block of one. Anything but a tap with a count has
        // times() of 1, which asks for 0 copies and changes nothing.
        if (!Repeat(result.commands, result.commands.size() - 1, p.times() - 1, error)) return fail(number, error);
    }
    if (!open.empty()) return fail(open.back().line, "\"repeat\" without an \"end\"");
    // An empty file (or a folder, or /dev/null) tests nothing; passing it would read as success.
    if (result.commands.empty()) result.error = "no commands: the script is empty or holds only comments";
    // The error for a script without commands has no "line N:" in front, as no single line is to
    // blame.
    return result;
}

// Numeric only when both sides are numbers and the expected one is unquoted. With the tolerance,
// 1.00005 against 1 passes ==, <= and >= but fails < and >, so for any two finite numbers exactly
// one of <, == and > holds.
bool Compare(const ScenarioValue& actual, CompareOp op, const ScenarioValue& expected) {
    if (actual.number && expected.number && !expected.quoted) {
        const double a = *actual.number, b = *expected.number;
        const bool eq = std::fabs(a - b) <= kTolerance;
        switch (op) {
            case CompareOp::Equal: return eq;
            case CompareOp::NotEqual: return !eq;
            case CompareOp::Less: return a < b && !eq;
            case CompareOp::LessEqual: return a < b || eq;
            case CompareOp::Greater: return a > b && !eq;
            case CompareOp::GreaterEqual: return a > b || eq;
        }
    }
    // Text is ordered character by character, so "10" comes before "9" when either side is not a
    // number.
    const int c = actual.text.compare(expected.text);
    switch (op) {
        case CompareOp::Equal: return c == 0;
        case CompareOp::NotEqual: return c != 0;
        case CompareOp::Less: return c < 0;
        case CompareOp::LessEqual: return c <= 0;
        case CompareOp::Greater: return c > 0;
        case CompareOp::GreaterEqual: return c >= 0;
    }
    return false;
}

std::optional<int> ParseInt32(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    // from_chars skips no spaces, takes no leading "+" and ignores the locale. A value beyond int
    // sets ec, and trailing characters leave ptr short of the end: "2." stops at the dot and is
    // refused.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace snack
