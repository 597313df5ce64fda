// Rich text splits a label into coloured spans and inline sprites; anything it does not know stays literal.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using Lines = std::vector<std::string>;

namespace {

// Adding 0.5 rounds to the nearest byte, so a channel parsed from hex prints as the same two
// digits despite float error. Components must lie in 0 to 1: a larger one would print more than
// two digits.
std::string Hex(const glm::vec4& c) {
    char buf[16];
    auto byte = [](float v) { return static_cast<unsigned>(v * 255.0f + 0.5f); };
    std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return buf;
}

// Each span as "text", "text@RRGGBBAA" or "[sprite N]" (with "@colour" when coloured).
Lines SpanList(std::string_view text, bool rich, size_t sprites) {
    std::vector<TextSpan> spans;
    // Spans refer to the text by offset and length and do not hold characters, so the same `text`
    // is needed below to read them back.
    ParseRichText(text, rich, sprites, spans);
    Lines out;
    for (const auto& s : spans) {
        // A negative sprite index marks a text span.
        std::string d = s.sprite >= 0 ? "[sprite " + std::to_string(s.sprite) + "]"
                                      : std::string(text.substr(s.begin, s.length));
        // The suffix depends on the flag, not on the colour value, so a span without a colour tag
        // differs from one explicitly coloured white.
        if (s.hasColor) d += "@" + Hex(s.color);
        out.push_back(d);
    }
    return out;
}

struct RichCase {
    const char* name;
    const char* text;
    // Size of the label's sprite set; valid indices run from 0 to one less than this.
    size_t sprites;
    Lines expected;
};

void PrintTo(const RichCase& c, std::ostream* os) { *os << c.name; }

class RichTextParseTest : public ::testing::TestWithParam<RichCase> {};

// Colour tags nest: closing blue in the Nested case returns to red, not to no colour. Three-digit
// hex doubles each digit, so F80 becomes FF8800, and five digits match no form. A rejected tag
// does not split the text: "x</color>y" stays a single span.
const RichCase kRich[] = {
    {"Plain", "Level 3", 0, {"Level 3"}},
    {"NamedWithoutClose", "<color=green>RUN", 0, {"RUN@00FF00FF"}},
    {"NamedClosed", "<color=red>3</color> left", 0, {"3@FF0000FF", " left"}},
    {"NameIgnoresCase", "<COLOR=Yellow>x</Color>", 0, {"x@FFFF00FF"}},
    {"HexWithoutAlpha", "<color=#12AB34>x", 0, {"x@12AB34FF"}},
    {"HexWithAlpha", "<color=#12AB3480>x", 0, {"x@12AB3480"}},
    {"ShortHex", "<color=#F80>x", 0, {"x@FF8800FF"}},
    {"QuotedValue", "<color=\"blue\">x", 0, {"x@0000FFFF"}},
    {"Nested", "a<color=red>b<color=blue>c</color>d</color>e", 0,
     {"a", "b@FF0000FF", "c@0000FFFF", "d@FF0000FF", "e"}},
    {"SpriteThenText", "<sprite=0>25", 1, {"[sprite 0]", "25"}},
    {"SpriteInsideColour", "<color=white>x<sprite=1>", 2, {"x@FFFFFFFF", "[sprite 1]@FFFFFFFF"}},
    {"UnknownTagLiteral", "<b>bold</b>", 0, {"<b>bold</b>"}},
    {"UnknownColourLiteral", "<color=purple2>x", 0, {"<color=purple2>x"}},
    {"BadHexLiteral", "<color=#12345>x", 0, {"<color=#12345>x"}},
    {"StrayCloseLiteral", "x</color>y", 0, {"x</color>y"}},
    {"UnclosedBracketLiteral", "a <color=red b", 0, {"a <color=red b"}},
    {"LessThanSign", "1 < 2 <color=red>!", 0, {"1 < 2 ", "!@FF0000FF"}},
    {"SpriteNotNumberLiteral", "<sprite=a>", 1, {"<sprite=a>"}},
    {"EmptyText", "", 0, {}},
};

TEST_P(RichTextParseTest, Spans) {
    const RichCase& c = GetParam();
    EXPECT_EQ(SpanList(c.text, true, c.sprites), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, RichTextParseTest, ::testing::ValuesIn(kRich),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RichTextTest, WithoutRichTextEverythingIsLiteral) {
    // Sprite 0 exists in a set of one, so only the switched-off flag can keep this tag literal.
    EXPECT_EQ(SpanList("<color=red>x<sprite=0>", false, 1), Lines{"<color=red>x<sprite=0>"});
}

TEST(RichTextTest, SpriteOutsideTheSetStaysLiteralWithAWarning) {
    CaptureLogSink logs;
    // Index 2 is the first one past a set of two. The rejected tag joins the following "x" in one
    // span.
    EXPECT_EQ(SpanList("<sprite=2>x", true, 2), Lines{"<sprite=2>x"});
    EXPECT_TRUE(logs.Has(LogLevel::Warning, "sprite 2 is outside the label's sprite set (2 sprites)"));
}

class TextLabelTest : public ui_test::UiFixture {};

TEST_F(TextLabelTest, LabelParsesOncePerChange) {
    GameObject* canvas = MakeCanvas();
    auto* label = GameObject::Create("Label", canvas, true)->AddComponent<Text>();
    // Created before the text is set, so a parse made inside SetText would be counted as well.
    CaptureLogSink logs;
    // An out-of-range sprite warns once per parse, which makes the parses countable.
    label->SetText("<sprite=0>7");
    // The set is still empty, so the tag and the 7 form one literal span. Repeated reads must
    // reuse the first parse.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(label->spans().size(), 1u);
    Frame(3);
    EXPECT_EQ(label->spans().size(), 1u);
    EXPECT_EQ(logs.Count(LogLevel::Warning, "sprite 0"), 1);

    label->SetText("<sprite=0>7");  // the same text: nothing to do
    // Reading the spans gives a postponed parse the chance to run before the count is checked.
    label->spans();
    EXPECT_EQ(logs.Count(LogLevel::Warning, "sprite 0"), 1);

    // The text is unchanged here, so a new sprite set has to trigger a parse by itself. Index 0 is
    // now valid, which is why the warning count stays at 1.
    label->SetSpriteSet({"bolt"});  // now the sprite exists
    ASSERT_EQ(label->spans().size(), 2u);
    EXPECT_EQ(label->SpanSprite(label->spans()[0]), "bolt");
    EXPECT_EQ(label->SpanText(label->spans()[1]), "7");
    // Plain text leaves the sprite out altogether, with no placeholder.
    EXPECT_EQ(label->plainText(), "7");
    EXPECT_EQ(logs.Count(LogLevel::Warning, "sprite 0"), 1);
}

TEST_F(TextLabelTest, SpanColoursCarryTheLabelsAlpha) {
    GameObject* canvas = MakeCanvas();
    auto* label = GameObject::Create("Label", canvas, true)->AddComponent<Text>();
    label->color = {0.2f, 0.2f, 0.2f, 1.0f};
    label->SetText("<color=#FF000080>a</color>b");
    // Alpha changes after the text is set and must still reach both spans.
    label->SetAlpha(0.5f);
    const auto spans = label->spans();
    ASSERT_EQ(spans.size(), 2u);
    // The tag's own alpha is multiplied by the label's: 0x80 is 128/255, halved to about 0.25. The
    // comparison is exact, so the value is written as this product and not as a rounded decimal.
    EXPECT_EQ(label->SpanColor(spans[0]), glm::vec4(1.0f, 0.0f, 0.0f, (128.0f / 255.0f) * 0.5f));
    // A span without a tag takes the label's colour, including the new alpha.
    EXPECT_EQ(label->SpanColor(spans[1]), glm::vec4(0.2f, 0.2f, 0.2f, 0.5f));
}

TEST_F(TextLabelTest, WorldTextParsesTheSameWay) {
    auto* label = GameObject::Create("Power")->AddComponent<WorldText>();
    label->SetSpriteSet({"bolt"});
    // The colour tag is never closed, so it runs to the end of the text.
    label->SetText("<sprite=0><color=yellow>12");
    const auto spans = label->spans();
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(label->SpanSprite(spans[0]), "bolt");
    EXPECT_EQ(label->SpanText(spans[1]), "12");
    EXPECT_EQ(label->SpanColor(spans[1]), glm::vec4(1, 1, 0, 1));

    // The renderer's list holds active and enabled labels only.
    auto* other = GameObject::Create("Distance")->AddComponent<WorldText>();
    // Looks the label up by address, so the order of the list does not matter.
    auto listed = [](const WorldText* w) {
        for (const WorldText* e : WorldText::Enabled())
            if (e == w) return true;
        return false;
    };
    EXPECT_TRUE(listed(label));
    EXPECT_TRUE(listed(other));
    // Deactivating the object, not the component, must also take the label off the list.
    label->gameObject()->SetActive(false);
    EXPECT_FALSE(listed(label));
    EXPECT_TRUE(listed(other));
    // The exact count relies on no active world label being left over from an earlier test.
    EXPECT_EQ(WorldText::Enabled().size(), 1u);
}

}  // namespace
