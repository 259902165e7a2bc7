#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace deckcli {

// core's open and create errors name the file but not why it failed, and a script's user needs
// the why: a misspelt name, a folder given for a file, a file of another user. Where message is
// the open or create error of one of the files, the cause is added to it, as far as the file
// shows it now: "ﾌｧｲﾙ deck.dat は開けません（見つかりません）". Other messages come back as they
// are.
std::string withFileCause(const std::string& message,
                          const std::vector<std::filesystem::path>& files);

} // namespace deckcli
