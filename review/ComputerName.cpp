#include "ComputerName.h"

#include "HistoryLine.h"
#include "ReviewSettings.h"
#include "Sha256.h"
#include "core/SafeFile.h"

#include <fstream>
#include <system_error>
#include <unistd.h>

namespace review {

namespace {

constexpr std::string_view kNamePrefix = "pelnaro review history computer\n";
constexpr const char* kKeptNameFile = "pelnaro-computer-name";

std::string firstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

bool isName(const std::string& text) {
    return text.size() == 16 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

std::string hexOf(std::uint64_t value) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (int shift = 60; shift >= 0; shift -= 4)
        text += kDigits[(value >> shift) & 0xF];
    return text;
}

std::string keptRandomName(const std::filesystem::path& configFolder) {
    const std::filesystem::path file = configFolder / kKeptNameFile;
    const std::string kept = firstLine(file);
    if (isName(kept))
        return kept;
    const std::string made = hexOf(randomReviewId());
    std::error_code error;
    std::filesystem::create_directories(configFolder, error);
    const std::string contents = made + '\n';
    core::replaceFileContents(file, contents.data(), contents.size(), core::FlushToDisk::Yes);
    return made;
}

} // namespace

std::string computerName(const std::filesystem::path& machineIdFile,
                         const std::filesystem::path& configFolder, uid_t user) {
    const std::string machineId = firstLine(machineIdFile);
    if (machineId.empty())
        return keptRandomName(configFolder);
    const auto digest = sha256(std::string(kNamePrefix) + machineId + '\n' + std::to_string(user));
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value = value << 8 | digest[i];
    return hexOf(value);
}

std::string computerName() {
    return computerName("/etc/machine-id", configFolder(), ::getuid());
}

} // namespace review
