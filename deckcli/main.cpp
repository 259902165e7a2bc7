// pelnaro-deck: the deck library for scripts. Checks, imports, exports and converts deck files
// with the same code as the program's deck editor.

#include "Commands.h"
#include "Options.h"

#include <iostream>
#include <new>

namespace {

constexpr const char* kHelp = R"(使い方: pelnaro-deck コマンド [オプション] ファイル...

デッキ（ペルナロのカードのファイル）を調べ、取り込み、書き出し、文字コードを変えます。

コマンド:
  check デッキ              デッキのまちがいを行番号つきで出します
  import 表 デッキ           タブかカンマ区切りの表（UTF-8 か Shift-JIS、2 列か 3 列:
                           問題、答え、解説）から新しいデッキを作ります。Anki のパッケージ
                           (.apkg、.colpkg) と Mnemosyne のデータベース (default.db) も
                           読みます（1 ノートが 1 枚）
  export デッキ 表           カードを UTF-8 のタブ区切りの表に書き出します（表が - なら標準出力）
  convert デッキ 新しいデッキ  デッキを別の文字コードで書きます（--encoding が要ります）

オプション:
  --encoding utf8|sjis  書くデッキの文字コード（import では読んだ表と同じものが既定）
  --tab, --comma        import の区切り（既定は 1 行目から決めます）
  --fields 2,1,3        パッケージとデータベースで、問題、答え、解説にするフィールドの番号
                        （既定は 1,2,3。解説を空にするなら 2 つだけ）
  --title タイトル       import で作るデッキのタイトル（既定は #deck: の行かファイル名）
  -f, --force           書く先のファイルがあっても置き換えます
  -h, --help            この説明を出します

終了コード: 0 うまくいった（check ではまちがいなし）、1 check がまちがいを見つけた、
2 使い方のまちがい、3 ファイルや中身のエラー（理由は標準エラー出力に出ます）。
)";

constexpr int kProblemsFound = 1;
constexpr int kUsage = 2;
constexpr int kFailed = 3;

int run(const deckcli::Options& options) {
    if (options.command == "check")
        return deckcli::check(options, std::cout);
    if (options.command == "import")
        return deckcli::importDeck(options, std::cerr);
    if (options.command == "export")
        return deckcli::exportDeck(options, std::cout);
    if (options.command == "convert")
        return deckcli::convert(options);
    throw deckcli::UsageError(options.command.empty() ? "コマンドがありません（--help で使い方）"
                                                      : "知らないコマンドです: " + options.command);
}

} // namespace

int main(int argc, char** argv) {
    try {
        const deckcli::Options options =
            deckcli::readOptions(std::vector<std::string>(argv + 1, argv + argc));
        if (options.help) {
            std::cout << kHelp;
            return 0;
        }
        const int status = run(options);
        std::cout.flush();
        if (!std::cout) {
            std::cerr << "pelnaro-deck: 標準出力に書けませんでした\n";
            return kFailed;
        }
        return status == 0 ? 0 : kProblemsFound;
    } catch (const deckcli::UsageError& error) {
        std::cerr << "pelnaro-deck: " << error.what() << '\n';
        return kUsage;
    } catch (const core::Exception& error) {
        std::cerr << "pelnaro-deck: " << error.what() << '\n';
        return kFailed;
    } catch (const std::bad_alloc&) {
        std::cerr << "pelnaro-deck: メモリが足りません\n";
        return kFailed;
    } catch (const std::exception& error) {
        std::cerr << "pelnaro-deck: 思いがけないエラーです: " << error.what() << '\n';
        return kFailed;
    }
}
