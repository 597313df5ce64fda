#pragma once
// One analytics event as the JSON line the events file holds: {"status":"Start","event":"StartGame","time":1767139200}
// (no spaces, keys in that order). Written straight into the caller's buffer, so an event reuses the
// room of the one before it instead of building a document.
#include <string>
#include <string_view>

// Replaces `out` with the line (without the newline).
void WriteProgressionLine(std::string& out, std::string_view status, std::string_view event, long long time);

// Appends `text` as a quoted JSON string: quote, backslash and control characters escaped, other UTF-8
// kept as it is; a byte that is not part of valid UTF-8 becomes U+FFFD.
void AppendJsonString(std::string& out, std::string_view text);
