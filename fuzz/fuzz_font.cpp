// Font files: any bytes either load as a font whose glyphs and measures can be asked for, or are refused.
#include <string>

#include "engine/render/Font.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    snack::fuzz::Setup();
    const std::string& file = snack::fuzz::WriteScratchFile(data, size, ".ttf");
    auto font = engine::Font::LoadFile(file);
    if (!font) return 0;
    // Few characters, each reaching another part of the font: a kerned ASCII pair, one from the
    // 16-bit character map and one past it. Every glyph costs a distance field, the bulk of an input's time.
    (void)font->MeasureText("AV\xC3\xA9\n\xF0\x9F\x8D\x94", 32.0f);
    (void)font->Glyph(0x4E2D);
    (void)font->Kerning('A', 0xE9, 20.0f);
    return 0;
}
