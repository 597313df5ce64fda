#include "engine/core/detail/JsonText.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>
#include <system_error>

#include "engine/core/SerializeContext.h"

namespace engine::detail {
namespace {
using json = nlohmann::json;

std::string LineAndColumn(std::string_view text, size_t offset) {
    if (offset > text.size()) offset = text.size();
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The offset of the first bracket that opens a level deeper than the limit, or npos. Brackets in
// strings do not count. The parser's own recursion is bounded, but readers, copies and dumps of the
// tree recurse, so the depth is checked before anything else sees the text.
size_t FirstTooDeep(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

// The library's tree builder, told to report errors instead of throwing them, so the error's
// position (which a number overflow's message lacks) is kept.
class PositionedSax {
public:
    explicit PositionedSax(json& root) : dom_(root, false) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& s) { return dom_.number_float(v, s); }
    bool string(json::string_t& v) { return dom_.string(v); }
    bool binary(json::binary_t& v) { return dom_.binary(v); }
    bool start_object(std::size_t n) { return dom_.start_object(n); }
    bool key(json::string_t& v) { return dom_.key(v); }
    bool end_object() { return dom_.end_object(); }
    bool start_array(std::size_t n) { return dom_.start_array(n); }
    bool end_array() { return dom_.end_array(); }
    bool parse_error(std::size_t position, const std::string& lastToken, const nlohmann::detail::exception& ex) {
        message = ex.what();
        errorStart = position >= lastToken.size() ? position - lastToken.size() : 0;
        return dom_.parse_error(position, lastToken, ex);
    }

    std::string message;
    size_t errorStart = 0;

private:
    nlohmann::detail::json_sax_dom_parser<json> dom_;
};

}  // namespace

json ParseDataJson(const std::string& text, LoadContext& ctx) {
    if (const size_t deep = FirstTooDeep(text, kMaxJsonDepth); deep != std::string_view::npos)
        ctx.Fail("bad JSON: lists and objects nested deeper than " + std::to_string(kMaxJsonDepth) + " levels at " +
                 LineAndColumn(text, deep));
    json root;
    PositionedSax sax(root);
    if (json::sax_parse(text, &sax)) return root;
    // Drop the library's "[json.exception.parse_error.101] " prefix; add the place where it is missing.
    std::string what = sax.message;
    if (const auto pos = what.find("] "); what.starts_with("[json.") && pos != std::string::npos)
        what = what.substr(pos + 2);
    if (what.find("line ") == std::string::npos) what += " at " + LineAndColumn(text, sax.errorStart);
    ctx.Fail("bad JSON: " + what);
}

std::string ReadDataFileText(const std::filesystem::path& file, const std::string& displayName) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (std::filesystem::is_directory(status)) throw DataError(displayName + ": is a folder, not a file");
    if (!std::filesystem::exists(status)) throw DataError(displayName + ": not found");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DataError(displayName + ": cannot be read: " + std::strerror(errno));
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) throw DataError(displayName + ": cannot be read: " + std::strerror(errno));
    return text.str();
}

}  // namespace engine::detail
