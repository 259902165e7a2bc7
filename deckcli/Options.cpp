#include "Options.h"

#include <charconv>

namespace deckcli {

namespace {

// "2,1,3" or "2,1": the fields counted from 1, the explanation optional.
imports::FieldChoice fieldChoice(const std::string& text) {
    const UsageError wrong("--fields には「2,1,3」のように、問題、解答、解説にするフィールドの番号"
                           "（1 から）を 2 つか 3 つ書きます: " +
                           text);
    std::vector<std::int32_t> numbers;
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    while (at != end || numbers.empty()) {
        std::int32_t number = 0;
        const auto [next, error] = std::from_chars(at, end, number);
        if (error != std::errc() || number < 1 || number > 1000)
            throw wrong;
        numbers.push_back(number - 1);
        at = next;
        if (at != end && *at++ != ',')
            throw wrong;
        if (at == end && text.back() == ',')
            throw wrong;
    }
    if (numbers.size() < 2 || numbers.size() > 3)
        throw wrong;
    return {numbers[0], numbers[1],
            numbers.size() == 3 ? numbers[2] : imports::FieldChoice::kNoField};
}

} // namespace

Options readOptions(const std::vector<std::string>& arguments) {
    Options options;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size())
                throw UsageError(argument + " の後に値がありません");
            return arguments[++i];
        };
        if (optionsEnded || argument == "-" || !argument.starts_with("-")) {
            if (options.command.empty())
                options.command = argument;
            else
                options.files.emplace_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--force" || argument == "-f") {
            options.force = true;
        } else if (argument == "--tab") {
            options.import.separator = imports::Separator::Tab;
        } else if (argument == "--comma") {
            options.import.separator = imports::Separator::Comma;
        } else if (argument == "--header") {
            options.import.headerRow = imports::HeaderRow::Yes;
        } else if (argument == "--no-header") {
            options.import.headerRow = imports::HeaderRow::No;
        } else if (argument == "--title") {
            options.title = value();
        } else if (argument == "--fields") {
            options.fields = fieldChoice(value());
        } else if (argument == "--encoding") {
            const std::string& name = value();
            if (name == "utf8" || name == "utf-8" || name == "UTF-8")
                options.encoding = core::TextEncoding::Utf8;
            else if (name == "sjis" || name == "shift-jis" || name == "Shift-JIS" ||
                     name == "cp932")
                options.encoding = core::TextEncoding::ShiftJis;
            else
                throw UsageError("文字コード「" + name + "」は使えません（utf8 か sjis）");
        } else {
            throw UsageError("知らないオプションです: " + argument);
        }
    }
    return options;
}

} // namespace deckcli
