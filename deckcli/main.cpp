// pelnaro-deck: the deck library for scripts. Checks, imports, exports and converts deck files
// with the same code as the program's deck editor.

#include "Commands.h"
#include "FileProblem.h"
#include "FitCommand.h"
#include "MergeCommand.h"
#include "Options.h"
#include "ReviewCommands.h"
#include "StatsCommand.h"

#include <iostream>
#include <new>

namespace {

constexpr const char* kHelp = R"(使い方: pelnaro-deck コマンド [オプション] ファイル...

デッキ（ペルナロのカードのファイル）を調べ、取り込み、書き出し、文字コードを変えます。

コマンド:
  check デッキ              デッキのまちがいを行番号つきで出します
  import 表 デッキ           タブかカンマ区切りの表（UTF-8 か Shift-JIS、2 列か 3 列:
                           問題、解答、解説）から新しいデッキを作ります。Anki のパッケージ
                           (.apkg、.colpkg) と Mnemosyne のデータベース (default.db) も
                           読みます（1 ノートが 1 枚）
  export デッキ 表           カードを UTF-8 のタブ区切りの表に書き出します（表が - なら標準出力）
  convert デッキ 新しいデッキ  デッキを別の文字コードで書きます（--encoding が要ります）
  due デッキ                 履歴のある覚えたカードを 1 行に 1 枚、復習の時期が来たものから出します:
                           番号、期日、安定度（日）、難しさ、想起率、問題（タブ区切り）。問題は
                           端末の文字コード（ロケールの文字コード、ふつうは UTF-8）で出します
  review デッキ              カード 1 枚の復習を履歴に記録します（--card と --grade が要ります）
  stats デッキ               学習の記録: 過去 1 年の復習と連続して学習した日、過去 30 日の成績、
                           今後 30 日の期日、本当の記憶率、覚えたカードと未習のカード、今日の復習
  merge デッキ コピー...     同期ツールが作った競合コピーを、カードごとに履歴を見てデッキに統合し、
                           コピーを pelnaro-history/merged/ に移します。違うカードを 1 行に 1 枚:
                           何が違うか、デッキとコピーでのカード番号、問題（タブ区切り）と、
                           まとめを出します
  fit デッキ                 記憶のパラメータ 21 個を履歴に合わせ、新しいほうの 2 割の復習で
                           既定のパラメータと比べます（対数損失と RMSE）。既定より予測がよい
                           ときだけ勧めます。日をおいた復習が 400 回に満たなければ既定のまま。
                           目標の記憶率 70% から 97% ごとの今後 1 年の 1 日の復習と覚えている
                           割合も出します

オプション:
  --encoding utf8|sjis  書くデッキの文字コード（import の既定: export が書いた表ならその
                        ときのもの、ほかの表はどの文字も書ければ Shift-JIS、書けなければ UTF-8）
  --tab, --comma        import の区切り（既定はデータの最初の行から決めます）
  --header, --no-header import で 1 行目を見出しとして飛ばすかどうか（既定は、1 行目が
                        「問題」「答え」「Front」「Back」などの列名か、#columns: の行と同じとき
                        見出しとします）
  --fields 2,1,3        パッケージとデータベースで、問題、解答、解説にするフィールドの番号
                        （既定は 1,2,3。解説を空にするなら 2 つだけ）
  --title タイトル       import で作るデッキのタイトル（既定は #deck: の行かファイル名）
  -f, --force           書く先のファイルがあっても置き換えます
  --card 番号           review で記録するカード（デッキの 1 枚目が 1）
  --grade 成績          review の成績: again（もう一度）、hard（難しい）、good（正解）、easy（簡単）
  --at 時刻             due、review、stats、fit の時刻（既定は今）。例: 2026-01-05T10:00:00+09:00、
                        オフセットなしは現地時刻。1970 年から 9999 年まで、オフセットは ±14:00
                        まで。review は、このコンピュータの時計より 1 日以上先の時刻を記録しません
  --parameters 数,...   due、review、fit で、復習の画面で選んだものや既定の代わりに使う記憶の
                        パラメータ（21 個の数をコンマで区切ります。fit が出すもの）
  --raw                 due の問題を、デッキのバイトのまま（デッキの文字コードで）出します
  --json                stats と fit をスクリプト向けの JSON で出します（stats のキー: reviews、
                        due、learned、unlearned、retention。fit のキー: reviews、parameters、
                        log_loss と rmse_bins（それぞれ fitted、default、in_force）、outcome、
                        retention_costs）
  --dry-run             merge で、何が変わるかを出すだけで、デッキもコピーもそのままにします
  -h, --help            この説明を出します

終了コード: 0 うまくいった（check ではまちがいなし）、1 check がまちがいを見つけた、
2 使い方のまちがい、3 ファイルや中身のエラー（理由は標準エラー出力に出ます）。
)";

constexpr int kProblemsFound = 1;
constexpr int kUsage = 2;
constexpr int kFailed = 3;

int run(const deckcli::Options& options, const deckcli::ReviewOptions& review,
        const deckcli::MergeOptions& merge) {
    if (merge.dryRun && options.command != "merge")
        throw deckcli::UsageError("--dry-run は merge だけのオプションです");
    if (options.command == "merge" && !review.any())
        return deckcli::merge(options, merge, std::cout, std::cerr);
    if (review.any() && !deckcli::isReviewCommand(options.command))
        throw deckcli::UsageError(
            "--at、--card、--grade、--parameters、--json、--raw は due、review、stats、fit "
            "だけのオプションです");
    if (options.command == "due")
        return deckcli::due(options, review, std::cout, std::cerr);
    if (options.command == "review")
        return deckcli::reviewCard(options, review, std::cout, std::cerr);
    if (options.command == "stats")
        return deckcli::stats(options, review, std::cout, std::cerr);
    if (options.command == "fit")
        return deckcli::fit(options, review, std::cout, std::cerr);
    if (options.command == "check")
        return deckcli::check(options, std::cout);
    if (options.command == "import")
        return deckcli::importDeck(options, std::cerr);
    if (options.command == "export")
        return deckcli::exportDeck(options, std::cout, std::cerr);
    if (options.command == "convert")
        return deckcli::convert(options);
    throw deckcli::UsageError(options.command.empty() ? "コマンドがありません（--help で使い方）"
                                                      : "知らないコマンドです: " + options.command);
}

// A file that cannot be opened or created is named with the cause, as far as it shows.
int runNamingFileCauses(const deckcli::Options& options, const deckcli::ReviewOptions& review,
                        const deckcli::MergeOptions& merge) {
    try {
        return run(options, review, merge);
    } catch (const core::EFOpenError& error) {
        throw core::Exception(deckcli::withFileCause(error.what(), options.files));
    } catch (const core::EFCreateError& error) {
        throw core::Exception(deckcli::withFileCause(error.what(), options.files));
    }
}

} // namespace

int main(int argc, char** argv) {
    try {
        std::vector<std::string> arguments(argv + 1, argv + argc);
        const deckcli::MergeOptions merge = deckcli::takeMergeOptions(arguments);
        const deckcli::ReviewOptions review = deckcli::takeReviewOptions(arguments);
        const deckcli::Options options = deckcli::readOptions(arguments);
        if (options.help) {
            std::cout << kHelp;
            return 0;
        }
        const int status = runNamingFileCauses(options, review, merge);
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
