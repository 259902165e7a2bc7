#pragma once

#include "Import.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace imports {

// The notes an import gives, kept to the one limit (kImportNotesKept): past it they are only
// counted, and one last note says how many more rows or notes were mended or skipped.
class ImportNoteList {
public:
    // What a note speaks of: "行" for a table's rows, "件のノート" for a package's notes.
    explicit ImportNoteList(std::string_view unit)
        : unit_(unit) {}

    void add(std::int64_t where, ImportNote::Kind kind, std::string message) {
        if (notes_.size() < kImportNotesKept)
            notes_.push_back({where, kind, std::move(message)});
        else
            ++notKept_;
    }
    std::vector<ImportNote> take(std::int64_t last) {
        if (notKept_ > 0)
            notes_.push_back({last, ImportNote::Kind::Changed,
                              "ほかに " + std::to_string(notKept_) + " " + std::string(unit_) +
                                  "を直すか飛ばしました"});
        return std::move(notes_);
    }

private:
    std::string_view unit_;
    std::vector<ImportNote> notes_;
    std::size_t notKept_ = 0;
};

} // namespace imports
