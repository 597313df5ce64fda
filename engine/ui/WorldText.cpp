/*
 * Keeps a world label's text and its lazily parsed spans, and a shared list of the enabled labels.
 * OnEnable adds the label to the list; OnDisable and the destructor take it out through Unlist.
 * listIndex_ is the label's position in that list, or -1 while it is not listed, which makes
 * removal possible without a search.
 */
#include "engine/ui/WorldText.h"

#include <iterator>

#include "engine/core/Describe.h"
#include "engine/ui/Text.h"
#include "engine/ui/detail/UiEnumNames.h"

namespace engine {
namespace {
// Built on first use, so it does not depend on the order in which statics are initialised.
std::vector<WorldText*>& Listed() {
    static std::vector<WorldText*> labels;
    return labels;
}
}  // namespace

ENGINE_DEFINE_TYPE(WorldText)

void WorldText::Describe(Fields& f) {
    f.Field("text", &WorldText::text_)
        .Field("fontSize", &WorldText::fontSize)
        .Field("color", &WorldText::color)
        .Field("alignment", &WorldText::alignment)
        .Field("boxSize", &WorldText::boxSize)
        .Field("wrap", &WorldText::wrap)
        .Field("richText", &WorldText::richText_)
        .Field("spriteSet", &WorldText::spriteSet_)
        .Field("outline", &WorldText::outline)
        .Field("outlineColor", &WorldText::outlineColor)
        .Field("outlineWidth", &WorldText::outlineWidth)
        .Field("faceCamera", &WorldText::faceCamera);
}

void WorldText::SetText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text);
    cache_.MarkDirty();
}

void WorldText::SetRichText(bool on) {
    if (on == richText_) return;
    richText_ = on;
    cache_.MarkDirty();
}

void WorldText::SetSpriteSet(std::vector<std::string> sprites) {
    spriteSet_.assign(std::make_move_iterator(sprites.begin()), std::make_move_iterator(sprites.end()));
    cache_.MarkDirty();
}

std::span<const TextSpan> WorldText::spans() const { return cache_.Get(text_, richText_, spriteSet_.size(), this); }

std::string_view WorldText::SpanText(const TextSpan& span) const {
    if (span.sprite >= 0) return {};
    return std::string_view(text_).substr(span.begin, span.length);
}

std::string_view WorldText::SpanSprite(const TextSpan& span) const {
    if (span.sprite < 0 || static_cast<size_t>(span.sprite) >= spriteSet_.size()) return {};
    return spriteSet_[static_cast<size_t>(span.sprite)];
}

glm::vec4 WorldText::SpanColor(const TextSpan& span) const { return SpanDrawColor(span, color); }

std::string WorldText::plainText() const { return engine::PlainText(text_, spans()); }

// A view of the live list: enabling, disabling or destroying a label during a walk can move
// entries or reallocate the storage.
std::span<WorldText* const> WorldText::Enabled() { return Listed(); }

// Leaves no dangling pointer if the label is still listed; after OnDisable it does nothing.
WorldText::~WorldText() { Unlist(); }

void WorldText::OnEnable() {
    // Already listed: a second entry would stay behind after Unlist removes one.
    if (listIndex_ >= 0) return;
    listIndex_ = static_cast<int>(Listed().size());
    Listed().push_back(this);
}

void WorldText::OnDisable() { Unlist(); }

void WorldText::Unlist() {
    if (listIndex_ < 0) return;
    auto& list = Listed();
    // Swap with the last one: order does not matter here.
    list[static_cast<size_t>(listIndex_)] = list.back();
    // With A, B, C listed, removing A puts C in slot 0 and sets C's index to 0.
    list[static_cast<size_t>(listIndex_)]->listIndex_ = listIndex_;
    list.pop_back();
    // Has to come last: when this label is itself the last entry, the swap writes its old index
    // back.
    listIndex_ = -1;
}

}  // namespace engine
