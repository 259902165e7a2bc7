// Edits of a loaded list held against a plain vector of strings: get, put, append, remove, clear
// and a fresh load in any order, indices in and out of range. Lines handed out earlier must never
// change, whatever the list does later, and an index outside the list must raise the index error
// naming that index while changing nothing.

#include "FuzzCheck.h"
#include "LineListBytes.h"
#include "core/Errors.h"
#include "core/LineList.h"

#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <vector>

namespace {

enum class Edit { Get, PutNew, PutOwnLine, PutHandedOut, AppendNew, AppendOwnLine, Remove, Reload };

bool sameLines(const core::LineList& list, const std::vector<std::string>& model) {
    if (static_cast<std::size_t>(list.count()) != model.size())
        return false;
    for (std::size_t i = 0; i < model.size(); ++i) {
        if (list.peek(static_cast<std::int32_t>(i)) != model[i])
            return false;
    }
    return true;
}

std::vector<std::string> linesOf(const core::LineList& list) {
    std::vector<std::string> lines;
    for (std::int32_t i = 0; i < list.count(); ++i)
        lines.emplace_back(list.peek(i));
    return lines;
}

class Session {
public:
    explicit Session(FuzzedDataProvider& input)
        : input_(input) {}

    void run() {
        reload();
        while (input_.remaining_bytes() > 0) {
            apply(static_cast<Edit>(input_.ConsumeIntegralInRange<int>(0, 7)));
            fuzz::require(sameLines(list_, model_), "the list holds the model's lines");
            for (std::size_t i = 0; i < handedOut_.size(); ++i)
                fuzz::require(handedOut_[i] == handedOutBytes_[i],
                              "a line handed out never changes");
        }
    }

private:
    std::int32_t anyIndex() {
        return input_.ConsumeIntegralInRange<std::int32_t>(
            -2, static_cast<std::int32_t>(model_.size()) + 1);
    }
    bool inRange(std::int32_t index) const {
        return index >= 0 && static_cast<std::size_t>(index) < model_.size();
    }

    // Runs an edit that addresses index; outside the list it must raise the index error for
    // that index and leave the list alone.
    template <typename Action> void atIndex(std::int32_t index, Action action) {
        const std::vector<std::string> before = model_;
        const bool valid = inRange(index);
        try {
            action();
        } catch (const core::EStringListError& error) {
            fuzz::require(!valid, "an index inside the list is accepted");
            fuzz::require(error.what() ==
                              "ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (" + std::to_string(index) + ")",
                          "the index error names the index");
            fuzz::require(sameLines(list_, before), "a refused edit changes nothing");
            return;
        }
        fuzz::require(valid, "an index outside the list is refused");
    }

    core::Text ownLine() {
        if (model_.empty())
            return core::Text("");
        return list_.get(input_.ConsumeIntegralInRange<std::int32_t>(
            0, static_cast<std::int32_t>(model_.size()) - 1));
    }

    void keep(const core::Text& line) {
        if (handedOut_.size() >= 16) {
            handedOut_.erase(handedOut_.begin());
            handedOutBytes_.erase(handedOutBytes_.begin());
        }
        handedOut_.push_back(line);
        handedOutBytes_.emplace_back(line.view());
    }

    void put(std::int32_t index, const core::Text& line) {
        atIndex(index, [&] {
            list_.put(index, line);
            model_[static_cast<std::size_t>(index)] = line.str();
        });
    }

    void reload() {
        if (input_.ConsumeBool()) {
            list_.clear();
        } else {
            testing_support::assignBytes(list_, input_.ConsumeRandomLengthString(512));
        }
        model_ = linesOf(list_);
    }

    void apply(Edit edit) {
        switch (edit) {
        case Edit::Get: {
            const std::int32_t index = anyIndex();
            atIndex(index, [&] { keep(list_.get(index)); });
            break;
        }
        case Edit::PutNew:
            put(anyIndex(), core::Text(input_.ConsumeRandomLengthString(32)));
            break;
        case Edit::PutOwnLine:
            put(anyIndex(), ownLine());
            break;
        case Edit::PutHandedOut:
            if (!handedOut_.empty())
                put(anyIndex(), handedOut_[input_.ConsumeIntegralInRange<std::size_t>(
                                    0, handedOut_.size() - 1)]);
            break;
        case Edit::AppendNew: {
            const core::Text line(input_.ConsumeRandomLengthString(32));
            fuzz::require(list_.append(line) == static_cast<std::int32_t>(model_.size()),
                          "append returns the new line's index");
            model_.push_back(line.str());
            break;
        }
        case Edit::AppendOwnLine: {
            const core::Text line = ownLine();
            list_.append(line);
            model_.push_back(line.str());
            break;
        }
        case Edit::Remove: {
            const std::int32_t index = anyIndex();
            atIndex(index, [&] {
                list_.remove(index);
                model_.erase(model_.begin() + index);
            });
            break;
        }
        case Edit::Reload:
            reload();
            break;
        }
    }

    FuzzedDataProvider& input_;
    core::LineList list_;
    std::vector<std::string> model_;
    std::vector<core::Text> handedOut_;
    std::vector<std::string> handedOutBytes_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    Session(input).run();
    return 0;
}
