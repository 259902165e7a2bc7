#include "Options.h"

namespace deckcli {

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
            options.import.separator = deck::Separator::Tab;
        } else if (argument == "--comma") {
            options.import.separator = deck::Separator::Comma;
        } else if (argument == "--header") {
            options.import.headerRow = deck::HeaderRow::Yes;
        } else if (argument == "--no-header") {
            options.import.headerRow = deck::HeaderRow::No;
        } else if (argument == "--title") {
            options.title = value();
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
