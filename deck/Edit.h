#pragma once

#include "core/Text.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace deck {

class Document;

// One undoable change of a document, made of steps on its lines and its boundary. Each step has
// an exact inverse, so undo runs the inverses backwards and redo the steps again; a step that
// fails takes back the ones before it, so an edit happens whole or not at all.
class Edit {
public:
    struct Put {
        std::int32_t line;
        core::Text before;
        core::Text after;
    };
    struct Insert {
        std::int32_t line;
        std::vector<core::Text> lines;
    };
    struct Remove {
        std::int32_t line;
        std::vector<core::Text> lines;
    };
    struct Move {
        std::int32_t line;
        std::int32_t count;
        std::int32_t destination;
    };
    // The blocks of blockLength lines from line on, rearranged so that block i afterwards is
    // block order[i] before: many cards moved at once, in one pass over the deck.
    struct Reorder {
        std::int32_t line;
        std::int32_t blockLength;
        std::vector<std::int32_t> order;
    };
    // The unlearned count, with the count line's text before and after.
    struct Boundary {
        std::int32_t before;
        std::int32_t after;
        core::Text lineBefore;
        core::Text lineAfter;
    };
    using Step = std::variant<Put, Insert, Remove, Move, Reorder, Boundary>;

    explicit Edit(std::string description)
        : description_(std::move(description)) {}

    const std::string& description() const noexcept { return description_; }
    // The steps in the order they ran.
    const std::vector<Step>& steps() const noexcept { return steps_; }
    // Runs the step at once on the document and keeps it for undo and redo.
    void run(Document& document, Step step);

    void undo(Document& document) const;
    void redo(Document& document) const;

    // The step that takes back what step did.
    static Step inverse(const Step& step);

private:
    static void apply(Document& document, const Step& step);

    std::string description_;
    std::vector<Step> steps_;
};

} // namespace deck
