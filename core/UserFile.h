#pragma once

#include "LineList.h"
#include "Text.h"

#include <string_view>

namespace core {

// The file that brands the main window, looked up in the current folder.
inline constexpr std::string_view kUserFileName = "user103.txt";
// The user file's line 1 must be exactly this for its title and prompt to be taken.
inline constexpr std::string_view kUserFileMarker = "5103";

inline constexpr std::string_view kDefaultTitle = "☆ソラノキ";
inline constexpr std::string_view kDefaultPrompt = " ペルナロ  Ver 1.03";

// Where the chosen title and prompt come from. The file's lines are its own bytes, which the
// screen decodes by the file's encoding; the built-in texts are the program's UTF-8.
enum class UserTexts { FromFile, BuiltIn };

// Loads the user file into userLines and sets title and prompt from it, or to the built-in texts
// when its marker does not match. Errors pass to the caller with the texts set so far: a file
// that cannot be opened or has fewer than two lines sets neither; a matching file of two lines
// sets the title and then fails on line 2.
UserTexts chooseTitleAndPrompt(LineList& userLines, Text& titleText, Text& promptText);

} // namespace core
