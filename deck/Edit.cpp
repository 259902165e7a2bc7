#include "Edit.h"

#include "Document.h"

#include <span>

namespace deck {

namespace {

template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
// Clang before 17 deduces no aggregate's template arguments without this.
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

} // namespace

void Edit::apply(Document& document, const Step& step) {
    core::LineList& lines = document.lines_();
    std::visit(Overloaded{
                   [&](const Put& put) { lines.put(put.line, put.after); },
                   [&](const Insert& insert) {
                       lines.insert(insert.line, std::span<const core::Text>(insert.lines));
                   },
                   [&](const Remove& remove) {
                       lines.remove(remove.line, static_cast<std::int32_t>(remove.lines.size()));
                   },
                   [&](const Move& move) { lines.move(move.line, move.count, move.destination); },
                   [&](const Reorder& reorder) {
                       lines.reorder(reorder.line, reorder.blockLength, reorder.order);
                   },
                   [&](const Boundary& boundary) {
                       lines.put(1, boundary.lineAfter);
                       document.unlearned_ = boundary.after;
                   },
               },
               step);
}

Edit::Step Edit::inverse(const Step& step) {
    return std::visit(Overloaded{
                          [](const Put& put) -> Step {
                              return Put{put.line, put.after, put.before};
                          },
                          [](const Insert& insert) -> Step {
                              return Remove{insert.line, insert.lines};
                          },
                          [](const Remove& remove) -> Step {
                              return Insert{remove.line, remove.lines};
                          },
                          [](const Move& move) -> Step {
                              return Move{move.destination, move.count, move.line};
                          },
                          [](const Reorder& reorder) -> Step {
                              std::vector<std::int32_t> back(reorder.order.size());
                              for (std::size_t i = 0; i < back.size(); ++i)
                                  back[static_cast<std::size_t>(reorder.order[i])] =
                                      static_cast<std::int32_t>(i);
                              return Reorder{reorder.line, reorder.blockLength, std::move(back)};
                          },
                          [](const Boundary& boundary) -> Step {
                              return Boundary{boundary.after, boundary.before, boundary.lineAfter,
                                              boundary.lineBefore};
                          },
                      },
                      step);
}

void Edit::run(Document& document, Step step) {
    apply(document, step);
    steps_.push_back(std::move(step));
}

void Edit::undo(Document& document) const {
    for (auto step = steps_.rbegin(); step != steps_.rend(); ++step) {
        try {
            apply(document, inverse(*step));
        } catch (...) {
            for (auto again = step.base(); again != steps_.end(); ++again)
                apply(document, *again);
            throw;
        }
    }
}

void Edit::redo(Document& document) const {
    for (auto step = steps_.begin(); step != steps_.end(); ++step) {
        try {
            apply(document, *step);
        } catch (...) {
            for (auto back = std::make_reverse_iterator(step); back != steps_.rend(); ++back)
                apply(document, inverse(*back));
            throw;
        }
    }
}

} // namespace deck
