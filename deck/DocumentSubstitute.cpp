#include "Document.h"
#include "Edit.h"
#include "StoredLine.h"
#include "Substitute.h"

namespace deck {

std::int32_t Document::substituteUnencodable(core::TextEncoding target) {
    std::vector<Edit::Put> puts;
    for (std::int32_t line = 0; line < lines().count(); ++line) {
        const std::string_view stored = lines().peek(line);
        if (!isMarkedUtf8(stored) && heldEncoding() == target)
            continue;
        const std::string text = screenText(stored, heldEncoding());
        // Bytes that do not decode read as U+FFFD: putting the line back would lose them.
        if (text.find(core::kReplacementCharacter) != std::string::npos)
            continue;
        const std::string substituted = withSubstitutes(text, target);
        if (substituted != text)
            puts.push_back({line, lines().get(line), storedLine(substituted, heldEncoding())});
    }
    if (puts.empty())
        return 0;
    const std::function<void(Edit&)> build = [&](Edit& edit) {
        for (Edit::Put& put : puts)
            edit.run(*this, std::move(put));
    };
    change("文字の置き換え", build);
    return static_cast<std::int32_t>(puts.size());
}

} // namespace deck
