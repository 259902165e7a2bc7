#include "Commands.h"

#include "core/SafeFile.h"
#include "deck/Check.h"
#include "deck/Document.h"
#include "deck/Export.h"
#include "import/ImportEncoding.h"
#include "import/ImportSource.h"

#include <filesystem>
#include <system_error>

namespace deckcli {

namespace {

void expectFiles(const Options& options, std::size_t count) {
    if (options.files.size() != count)
        throw UsageError(options.command + " には " + std::to_string(count) +
                         " つのファイル名が要ります（--help で使い方）");
}

std::string bytesOf(const std::filesystem::path& path) {
    const core::FileBytes file = core::readWholeFile(path);
    return std::string(file.data.get(), file.size);
}

bool isStandardOutput(const std::filesystem::path& path) {
    return path == "-";
}

void refuseToReplace(const Options& options, const std::filesystem::path& target) {
    std::error_code error;
    if (!options.force && !isStandardOutput(target) && std::filesystem::exists(target, error))
        throw UsageError(core::displayPath(target) +
                         " はもうあります。置き換えるときは --force を付けてください");
}

void saveDocument(deck::Document& document, const std::filesystem::path& target,
                  core::TextEncoding encoding) {
    const auto unheld = document.unencodable(encoding);
    if (!unheld.empty())
        throw deck::EncodingError(unheld.front(), encoding);
    document.save(target, encoding);
}

// Which of the notes' fields became which column, by name, so a wrong guess shows at once.
void reportFields(const imports::ImportPreview& preview, const std::filesystem::path& source,
                  std::ostream& report) {
    const std::vector<std::string> names = preview.fieldNames();
    const auto name = [&](std::int32_t field) -> std::string {
        if (field == imports::FieldChoice::kNoField)
            return "（なし）";
        const auto index = static_cast<std::size_t>(field);
        return std::to_string(field + 1) +
               (index < names.size() ? " " + names[index] : "（ありません）");
    };
    const imports::FieldChoice fields = preview.fieldChoice();
    report << core::displayPath(source) << ": " << preview.noteSource() << "、問題 ← "
           << name(fields.question) << "、答え ← " << name(fields.answer) << "、解説 ← "
           << name(fields.explanation) << "（--fields で変えられます）\n";
}

} // namespace

int check(const Options& options, std::ostream& out) {
    expectFiles(options, 1);
    const std::filesystem::path& path = options.files[0];
    const auto problems = deck::checkDeckBytes(bytesOf(path));
    for (const deck::Problem& problem : problems)
        out << core::displayPath(path) << ':' << problem.line << ": " << problem.message << '\n';
    return problems.empty() ? 0 : 1;
}

int importDeck(const Options& options, std::ostream& report) {
    expectFiles(options, 2);
    const std::filesystem::path& source = options.files[0];
    const std::filesystem::path& target = options.files[1];
    refuseToReplace(options, target);
    auto preview = imports::importSource(source, options.import,
                                         options.fields.value_or(imports::FieldChoice{}));
    if (options.fields && preview.noteSource().empty())
        throw UsageError("--fields は Anki のパッケージと Mnemosyne のデータベースにだけ使えます");
    if (!preview.noteSource().empty())
        reportFields(preview, source, report);
    for (const imports::ImportNote& note : preview.notes()) {
        report << core::displayPath(source) << ':' << note.line << ": "
               << (note.kind == imports::ImportNote::Kind::Skipped ? "飛ばしました: "
                                                                   : "直しました: ")
               << note.message << '\n';
    }
    std::string title = options.title.value_or(preview.deckName());
    if (title.empty())
        title = core::displayPath(source.stem());
    const std::int32_t cards = preview.cardCount();
    core::TextEncoding encoding = options.encoding.value_or(preview.deckEncoding());
    // The deck is made in the encoding asked for, so a UTF-8 deck keeps a UTF-8 table's 〜 − ‖
    // as they are rather than through Shift-JIS's codes, which read back as ～ － ∥.
    preview.chooseDeckEncoding(encoding);
    // A title from the command line or the file's name is text the import did not see.
    const std::string_view titleNotInShiftJis = imports::firstNotInShiftJis(title);
    if (!options.encoding && encoding == core::TextEncoding::ShiftJis &&
        !titleNotInShiftJis.empty()) {
        encoding = core::TextEncoding::Utf8;
        report << "タイトルの「" << titleNotInShiftJis
               << "」が Shift-JIS で書けないので、UTF-8 のデッキにします\n";
    } else if (!options.encoding) {
        report << preview.deckEncodingSummary() << '\n';
    }
    deck::Document document = deck::Document::fromImport(std::move(preview), title);
    saveDocument(document, target, encoding);
    report << cards << " 枚のカードを " << core::displayPath(target) << " に書きました ("
           << deck::encodingName(document.encoding()) << ")\n";
    return 0;
}

int exportDeck(const Options& options, std::ostream& out, std::ostream& report) {
    expectFiles(options, 2);
    const std::filesystem::path& target = options.files[1];
    refuseToReplace(options, target);
    const deck::Document document = deck::Document::open(options.files[0]);
    const std::string text = deck::exportTsv(document);
    const std::string warning = deck::codesNotKeptWarning(deck::codesNotKept(document, 10));
    if (!warning.empty())
        report << warning << '\n';
    if (isStandardOutput(target))
        out << text;
    else
        core::replaceFileContents(target, text.data(), text.size(), core::FlushToDisk::Yes);
    return 0;
}

int convert(const Options& options) {
    expectFiles(options, 2);
    if (!options.encoding)
        throw UsageError("convert には --encoding utf8 か --encoding sjis が要ります");
    refuseToReplace(options, options.files[1]);
    deck::Document document = deck::Document::open(options.files[0]);
    saveDocument(document, options.files[1], *options.encoding);
    return 0;
}

} // namespace deckcli
