// Any bytes load as lines; what was loaded saves and loads back as the same lines; saving twice
// gives the same bytes; a file already in the saved form comes back byte for byte.

#include "FuzzCheck.h"
#include "LineListBytes.h"
#include "ScratchFile.h"
#include "core/LineList.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The splitting rule step by step, as plainly as it can be written, to hold the list's fast
// splitter against.
std::vector<std::string_view> referenceLines(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\0'));
    std::vector<std::string_view> lines;
    std::size_t p = 0;
    while (p < bytes.size()) {
        const std::size_t start = p;
        while (p < bytes.size() && bytes[p] != '\r' && bytes[p] != '\n')
            ++p;
        lines.push_back(bytes.substr(start, p - start));
        if (p < bytes.size() && bytes[p] == '\r')
            ++p;
        if (p < bytes.size() && bytes[p] == '\n')
            ++p;
    }
    return lines;
}

// Every line, the last included, ends with CR LF, and no NUL, lone CR or lone LF occurs.
bool inSavedForm(std::string_view bytes) {
    std::size_t p = 0;
    while (p < bytes.size()) {
        const std::size_t end = bytes.find_first_of(std::string_view("\r\n\0", 3), p);
        if (end == std::string_view::npos || bytes[end] != '\r' || end + 1 >= bytes.size() ||
            bytes[end + 1] != '\n')
            return false;
        p = end + 2;
    }
    return true;
}

bool holdsLines(const core::LineList& list, const std::vector<std::string_view>& lines) {
    if (list.count() < 0 || static_cast<std::size_t>(list.count()) != lines.size())
        return false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto index = static_cast<std::int32_t>(i);
        if (list.peek(index) != lines[i] || list.get(index) != lines[i])
            return false;
    }
    return true;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string_view> expected = referenceLines(bytes);

    core::LineList loaded;
    testing_support::assignBytes(loaded, bytes);
    fuzz::require(holdsLines(loaded, expected), "the lines are the splitting rule's lines");

    const std::vector<core::LineSpan> spans = core::splitLines(bytes);
    fuzz::require(spans.size() == expected.size(), "splitLines finds every line");
    for (std::size_t i = 0; i < spans.size(); ++i)
        fuzz::require(bytes.substr(spans[i].offset, spans[i].length) == expected[i],
                      "splitLines finds each line where it is");

    const std::string saved = testing_support::savedText(loaded);
    if (inSavedForm(bytes))
        fuzz::require(saved == bytes, "a file in the saved form is written back byte for byte");

    core::LineList reloaded;
    testing_support::assignBytes(reloaded, saved);
    fuzz::require(holdsLines(reloaded, referenceLines(saved)) && reloaded.count() == loaded.count(),
                  "a saved list loads back as the same number of lines");
    for (std::int32_t i = 0; i < loaded.count(); ++i)
        fuzz::require(reloaded.peek(i) == loaded.peek(i), "a saved list loads back unchanged");
    fuzz::require(testing_support::savedText(reloaded) == saved,
                  "saving twice gives the same bytes");

    // Now and then the whole way through a real file, which is slow next to the rest.
    static unsigned runs = 0;
    if (++runs % 512 == 0) {
        const std::filesystem::path path = fuzz::scratchFile("lines.dat");
        loaded.save(path, core::LineList::Flush::No);
        fuzz::require(readFile(path) == saved, "save writes the text");
        core::LineList fromFile;
        fromFile.load(path);
        fuzz::require(testing_support::savedText(fromFile) == saved,
                      "load reads back what save wrote");
    }
    return 0;
}
