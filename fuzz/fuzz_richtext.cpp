// Rich text: every span lies inside the text, and sprites stay inside the sprite set.
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/ui/RichText.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    snack::fuzz::Setup();
    if (size == 0) return 0;
    const size_t sprites = data[0] % 4;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<engine::TextSpan> spans;
    engine::ParseRichText(text, true, sprites, spans);
    for (const engine::TextSpan& s : spans) {
        if (static_cast<size_t>(s.begin) + s.length > text.size()) std::abort();
        if (s.sprite >= 0 && static_cast<size_t>(s.sprite) >= sprites) std::abort();
    }
    (void)engine::PlainText(text, spans);
    return 0;
}
