#pragma once

#include "import/Import.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace deckcli {

// The command line, read but not yet acted on.
struct Options {
    std::string command;
    std::vector<std::filesystem::path> files;
    std::optional<core::TextEncoding> encoding;
    imports::ImportOptions import;
    std::optional<std::string> title;
    // For a package or a database: the fields of its notes taken as question, answer and
    // explanation ("--fields 2,1,3", counted from 1 on the command line).
    std::optional<imports::FieldChoice> fields;
    // Replace an output file that exists; without it such a file is refused, so no deck is lost
    // to a slip of the arguments.
    bool force = false;
    bool help = false;
};

// A command line that does not say what to do, with the message for the user.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

Options readOptions(const std::vector<std::string>& arguments);

} // namespace deckcli
