#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>

namespace review {

// The name this computer's history file carries, the same on every run for the same user:
// 16 hexadecimal digits of a SHA-256 over the program's own prefix, the system's machine id and
// the user id. The machine id itself never leaves the computer: it is private, and a hash with
// the program's prefix cannot be matched to another program's use of it. Where there is no
// machine id, a random name is made once and kept in configFolder (pelnaro-computer-name). Both
// files are read only as small regular files (a pipe or a device in their place cannot hang the
// program); a kept name that is not one is never written over, and the host's name gives the
// name instead, with problem (where given) saying so in Japanese.
std::string computerName(const std::filesystem::path& machineIdFile,
                         const std::filesystem::path& configFolder, uid_t user,
                         std::string* problem = nullptr);

// The same for this computer and user: /etc/machine-id, and $XDG_CONFIG_HOME/pelnaro (or
// ~/.config/pelnaro) for the kept random name.
std::string computerName(std::string* problem = nullptr);

} // namespace review
