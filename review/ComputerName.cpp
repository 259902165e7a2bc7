#include "ComputerName.h"

#include "HistoryLine.h"
#include "ReviewSettings.h"
#include "Sha256.h"
#include "SmallFile.h"
#include "core/Errors.h"
#include "core/SafeFile.h"

#include <climits>
#include <system_error>
#include <unistd.h>

namespace review {

namespace {

constexpr std::string_view kNamePrefix = "pelnaro review history computer\n";
constexpr const char* kKeptNameFile = "pelnaro-computer-name";
// A machine id or a kept name is one short line; a larger file is not what it should be.
constexpr std::size_t kLargestFile = 4096;

std::string firstLineOf(const std::string& text) {
    return text.substr(0, text.find_first_of("\r\n"));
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

std::string nameFrom(const std::string& source) {
    const auto digest = sha256(std::string(kNamePrefix) + source);
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value = value << 8 | digest[i];
    return hexOf(value);
}

std::string keptRandomName(const std::filesystem::path& configFolder, uid_t user,
                           std::string* problem) {
    const std::filesystem::path file = configFolder / kKeptNameFile;
    const SmallFile kept = readSmallFile(file, kLargestFile);
    if (!kept.problem.empty()) {
        // Never written over: a link may lead anywhere, a device is not ours to replace. The
        // host's name gives a name that stays the same from run to run all the same.
        if (problem != nullptr)
            *problem = "この計算機の名前のファイル " + core::displayPath(file) + " は" +
                       kept.problem + "。ホスト名から作った名前を使います";
        char host[HOST_NAME_MAX + 1] = {};
        ::gethostname(host, sizeof host - 1);
        return nameFrom(std::string("host ") + host + '\n' + std::to_string(user));
    }
    if (const std::string name = firstLineOf(kept.text); isName(name))
        return name;
    const std::string made = hexOf(randomReviewId());
    std::error_code error;
    std::filesystem::create_directories(configFolder, error);
    const std::string contents = made + '\n';
    // A configuration folder that takes no file costs the name its keeping, not the command.
    try {
        core::replaceFileContents(file, contents.data(), contents.size(), core::FlushToDisk::Yes);
    } catch (const core::Exception&) {
        if (problem != nullptr)
            *problem = "この計算機の名前を " + core::displayPath(file) +
                       " に残せません。この回だけの名前を使います";
    }
    return made;
}

} // namespace

std::string computerName(const std::filesystem::path& machineIdFile,
                         const std::filesystem::path& configFolder, uid_t user,
                         std::string* problem) {
    const std::string machineId = firstLineOf(readSmallFile(machineIdFile, kLargestFile).text);
    if (machineId.empty())
        return keptRandomName(configFolder, user, problem);
    return nameFrom(machineId + '\n' + std::to_string(user));
}

std::string computerName(std::string* problem) {
    return computerName("/etc/machine-id", configFolder(), ::getuid(), problem);
}

} // namespace review
