#!/bin/sh
# The command line's exit statuses and what it writes, each case in a fresh scratch folder.
set -u
tool=$1
# Packages written by other flashcard programs; their cases are left out where they are missing.
peer_decks=${2:-}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
failures=0

# expect STATUS DESCRIPTION COMMAND...: runs the command, keeps stdout and stderr for later checks.
expect() {
    wanted=$1 description=$2
    shift 2
    "$@" >out.txt 2>err.txt
    status=$?
    if [ "$status" -ne "$wanted" ]; then
        echo "FAIL: $description: status $status, expected $wanted" >&2
        cat err.txt >&2
        failures=$((failures + 1))
    fi
}
# contains FILE TEXT DESCRIPTION
contains() {
    if ! grep -qF -- "$2" "$1"; then
        echo "FAIL: $3: $1 lacks \"$2\"" >&2
        cat "$1" >&2
        failures=$((failures + 1))
    fi
}

printf '#deck:動物\n猫\tcat\t動物\n犬\tdog\nbad\n' >cards.tsv
expect 0 "import" "$tool" import cards.tsv deck.dat
contains err.txt "cards.tsv:4: 飛ばしました" "import names the skipped row"
contains err.txt "Shift-JIS のデッキにします" "import says which encoding the deck gets"
printf '動物\r\n2\r\n12\r\n猫\r\ncat\r\n動物\r\n犬\r\ndog\r\n\r\n' | iconv -f UTF-8 -t CP932 >wanted.dat
cmp -s deck.dat wanted.dat || { echo "FAIL: imported deck differs" >&2; failures=$((failures + 1)); }

expect 2 "import does not replace a file" "$tool" import cards.tsv deck.dat
contains err.txt "--force" "the refusal says how to replace"
cmp -s deck.dat wanted.dat || { echo "FAIL: refused import changed the deck" >&2; failures=$((failures + 1)); }

expect 0 "check of a sound deck" "$tool" check deck.dat
printf 'T\r\nx\r\n12\r\n' >bad.dat
expect 1 "check of a faulty deck" "$tool" check bad.dat
contains out.txt "bad.dat:2: 未修数の行が数ではありません" "check names the line"

expect 0 "export and import back" "$tool" export deck.dat cards2.tsv
expect 0 "import of an export" "$tool" import cards2.tsv again.dat
cmp -s again.dat deck.dat || { echo "FAIL: round trip changed the deck" >&2; failures=$((failures + 1)); }
expect 0 "a UTF-8 deck" "$tool" convert --encoding utf8 deck.dat utf8.dat
expect 0 "its export" "$tool" export utf8.dat utf8.tsv
expect 0 "and its import" "$tool" import utf8.tsv utf8-again.dat
cmp -s utf8-again.dat utf8.dat || { echo "FAIL: round trip of a UTF-8 deck" >&2; failures=$((failures + 1)); }

printf 'Front\tBack\n犬\tdog\n' >named.tsv
expect 0 "column names skipped" "$tool" import --title T named.tsv named.dat
contains err.txt "named.tsv:1: 飛ばしました: 見出しの行です" "the names row is reported"
expect 0 "column names kept" "$tool" import --no-header named.tsv kept.dat
printf 'x\ty\n犬\tdog\n' >plain.tsv
expect 0 "a first row skipped when told" "$tool" import --header --title T plain.tsv told.dat
cmp -s told.dat named.dat || { echo "FAIL: --header did not skip the row" >&2; failures=$((failures + 1)); }

# A UTF-8 deck asked for keeps the characters as the table has them, not as Shift-JIS reads them.
printf '波〜線\t− ‖ ¢ £ ¬\n' >dashes.tsv
expect 0 "import as UTF-8" "$tool" import --encoding utf8 dashes.tsv dashes.dat
contains dashes.dat "波〜線" "the wave dash kept"
contains dashes.dat "− ‖ ¢ £ ¬" "the minus, bars, cent, pound and not signs kept"

printf 'word;meaning\ndog;犬\n' >semicolon.csv
expect 3 "a table with no usable row" "$tool" import semicolon.csv none.dat
contains err.txt "セミコロン（;）区切りの表は読めません" "the refusal names the reason"
[ ! -e none.dat ] || { echo "FAIL: a refused import wrote a file" >&2; failures=$((failures + 1)); }

expect 0 "convert to Shift-JIS" "$tool" convert --encoding sjis deck.dat sjis.dat
printf '\223\256\225\250\r\n' >title.sjis
head -c 6 sjis.dat | cmp -s - title.sjis || { echo "FAIL: not Shift-JIS" >&2; failures=$((failures + 1)); }

printf 'T\r\n1\r\n12\r\n😀\r\nA\r\nE\r\n' >emoji.dat
expect 3 "convert refuses an unencodable character" "$tool" convert --encoding sjis emoji.dat out.dat
contains err.txt "「😀」(カード 1 の問題) は Shift-JIS で書けません" "the message names the card"
[ ! -e out.dat ] || { echo "FAIL: a refused convert wrote a file" >&2; failures=$((failures + 1)); }

printf 'a,b\n"open,x\n' >open.tsv
expect 3 "unterminated quote" "$tool" import open.tsv open.dat
contains err.txt "2 行目で始まる引用符" "the message names the row"
expect 3 "a missing file" "$tool" check missing.dat
expect 3 "a folder as the target" "$tool" import --force cards.tsv "$scratch"
expect 2 "no command" "$tool"
expect 2 "an unknown command" "$tool" frob deck.dat
expect 2 "a missing file name" "$tool" export deck.dat
expect 2 "an unknown option" "$tool" check --frob deck.dat
expect 2 "convert without an encoding" "$tool" convert deck.dat x.dat
# Reviews: recorded from a script into this computer's file beside the deck, listed by due.
export TZ=Asia/Tokyo XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache"
mkdir reviews
printf '動物\r\n1\r\n12\r\n未習\r\nnot yet\r\n\r\n猫\r\ncat\r\n\r\n犬\r\ndog\r\n\r\n' >reviews/deck.dat
cp reviews/deck.dat reviews/before.dat
expect 0 "review" "$tool" review --card 2 --grade good --at 2026-01-05T20:00:00+09:00 reviews/deck.dat
expect 0 "review, options after the deck" "$tool" review reviews/deck.dat --at 2026-01-05T20:00 --grade easy --card 3
cmp -s reviews/deck.dat reviews/before.dat || { echo "FAIL: review changed the deck" >&2; failures=$((failures + 1)); }
[ "$(ls reviews/pelnaro-history | wc -l)" -eq 1 ] || { echo "FAIL: not one history file" >&2; failures=$((failures + 1)); }
contains reviews/pelnaro-history/*.tsv "pelnaro-review-history	1" "the history names its format"
expect 0 "due" "$tool" due --at 2026-01-07T05:00:00+09:00 reviews/deck.dat
printf '2\t2026-01-07T04:00:00+09:00\t2.31\t2.12\t0.909\t猫\n3\t2026-01-13T04:00:00+09:00\t8.30\t1.00\t0.968\t犬\n' >wanted.txt
cmp -s out.txt wanted.txt || { echo "FAIL: due lists" >&2; cat out.txt >&2; failures=$((failures + 1)); }
# A lower desired retention, set in the review window, puts the cards further off.
mkdir -p "$scratch/config/pelnaro" && printf 'desired-retention=0.80\n' >"$scratch/config/pelnaro/review.conf"
expect 0 "due with the desired retention set" "$tool" due --at 2026-01-07T05:00:00+09:00 reviews/deck.dat
! grep -q "2026-01-07T04:00:00+09:00" out.txt || { echo "FAIL: due ignores the desired retention" >&2; cat out.txt >&2; failures=$((failures + 1)); }
rm "$scratch/config/pelnaro/review.conf"
expect 0 "due before the first is due" "$tool" due reviews/deck.dat --at 2026-01-06T12:00:00+09:00
contains out.txt "2026-01-07T04:00:00+09:00	2.31" "due lists cards not yet due too"
expect 3 "a review before the card's last" "$tool" review --card 2 --grade hard --at 2026-01-04T12:00:00+09:00 reviews/deck.dat
contains err.txt "最後の復習 (2026-01-05T20:00:00+09:00) より前" "the refusal names the last review"
# Refused before anything is written: cards not in the deck (a number past 32 or 64 bits must
# not wrap round to card 1), times outside 1970..9999 or offsets past 14 hours, and a review more
# than a day ahead of this computer's clock.
cp reviews/pelnaro-history/*.tsv history-before.tsv
ahead=$(date -u -d "@$(($(date +%s) + 2 * 86400))" +%Y-%m-%dT%H:%M:%SZ)
while read -r card at why; do
    expect 2 "refused: $why" "$tool" review --card "$card" --grade good --at "$at" reviews/deck.dat
    cmp -s reviews/pelnaro-history/*.tsv history-before.tsv || { echo "FAIL: refused ($why) but written" >&2; failures=$((failures + 1)); }
done <<REFUSED
4294967297 2026-01-06T20:00:00+09:00 a card number past 32 bits
18446744073709551617 2026-01-06T20:00:00+09:00 a card number past 64 bits
4 2026-01-06T20:00:00+09:00 a card past the deck
0 2026-01-06T20:00:00+09:00 card zero
-1 2026-01-06T20:00:00+09:00 a negative card
2 0000-01-05T20:00:00+09:18 year 0
2 1969-12-31T23:59:59Z 1969
2 1970-01-01T08:59:59+09:00 1969 in UTC
2 10000-01-01T00:00:00Z year 10000
2 2026-01-06T20:00:00+14:01 an offset past 14 hours
2 2106-02-08T00:00:00Z 2106
2 9999-12-31T23:59:59Z 9999
2 $ahead two days ahead of the clock
REFUSED
[ "$(ls reviews/pelnaro-history | wc -l)" -eq 1 ] || { echo "FAIL: a refused review made a file" >&2; failures=$((failures + 1)); }
expect 2 "review two days ahead" "$tool" review --card 2 --grade good --at "$ahead" reviews/deck.dat
contains err.txt "より 1 日以上先なので記録しません" "the refusal says the time is ahead of the clock"
expect 2 "a time before 1970" "$tool" due --at 1969-12-31T23:59:59Z reviews/deck.dat
contains err.txt "1970 年から 9999 年まで" "the refusal names the range"
expect 0 "due at a time in 9999" "$tool" due --at 9999-12-31T23:59:59Z reviews/deck.dat
# A file that cannot be read is named with the cause.
mkdir folder.dat && mkfifo fifo.dat && ln -s nowhere.dat dangling.dat
while read -r file cause; do
    for command in check due stats export; do
        if [ "$command" = export ]; then
            expect 3 "$command of $file" "$tool" "$command" "$file" out.tsv
        else
            expect 3 "$command of $file" "$tool" "$command" "$file"
        fi
        contains err.txt "ﾌｧｲﾙ $file は開けません（$cause）" "$command names why $file cannot be read"
    done
done <<CAUSES
missing.dat 見つかりません
folder.dat フォルダです
fifo.dat ふつうのファイルではありません
dangling.dat リンク先が見つかりません
CAUSES
if [ "$(id -u)" -ne 0 ]; then
    cp reviews/deck.dat locked.dat && chmod 000 locked.dat
    expect 3 "due of a file without permission" "$tool" due locked.dat
    contains err.txt "ﾌｧｲﾙ locked.dat は開けません（読む許可がありません）" "the cause is the permission"
fi
expect 3 "export into a missing folder" "$tool" export reviews/deck.dat nowhere/cards.tsv
contains err.txt "ﾌｧｲﾙ nowhere/cards.tsv を作成できません（入れるフォルダがありません）" "the cause is the folder"
# due writes the question in the terminal's encoding, a Shift-JIS deck's too; --raw keeps the bytes.
mkdir sjis
printf '動物\r\n0\r\n12\r\n猫が好き\r\ncat\r\n\r\n' | iconv -f UTF-8 -t CP932 >sjis/deck.dat
expect 0 "review of a Shift-JIS deck" "$tool" review --card 1 --grade good --at 2026-01-05T20:00:00+09:00 sjis/deck.dat
for locale in C.UTF-8 C; do
    expect 0 "due of a Shift-JIS deck in $locale" env LC_ALL="$locale" "$tool" due --at 2026-01-07T05:00:00+09:00 sjis/deck.dat
    contains out.txt "0.909	猫が好き" "due writes the question in UTF-8 in $locale"
done
expect 0 "due --raw" "$tool" due --raw --at 2026-01-07T05:00:00+09:00 sjis/deck.dat
printf '0.909\t猫が好き\n' | iconv -f UTF-8 -t CP932 >raw-wanted.txt
tail -c "$(wc -c <raw-wanted.txt)" out.txt | cmp -s - raw-wanted.txt || { echo "FAIL: due --raw does not keep the bytes" >&2; failures=$((failures + 1)); }
expect 2 "review --raw" "$tool" review --raw --card 1 --grade good sjis/deck.dat
expect 2 "stats --raw" "$tool" stats --raw sjis/deck.dat
# Statistics: the same figures as the window's, in text and for scripts.
expect 0 "stats" "$tool" stats --at 2026-01-07T05:00:00+09:00 reviews/deck.dat
contains out.txt "復習（過去 1 年）: 2 回、学習した日 1 日" "stats counts the year's reviews"
contains out.txt "連続して学習した日: 最長 1 日、現在 0 日" "stats names the runs"
contains out.txt "今日の期日: 1 枚、今後 30 日: 2 枚" "stats counts the due cards"
contains out.txt "覚えたカード: 2 枚" "stats counts the learned cards"
contains out.txt "本当の記憶率: 過去 1 か月" "stats names the true retention"
contains out.txt "2026-01-05	0	0	1	1" "stats splits a day by grade"
expect 0 "stats as JSON, options after the deck" "$tool" stats reviews/deck.dat --json --at 2026-01-07T05:00:00+09:00
contains out.txt '"per_day":[{"date":"2026-01-05","reviews":2}]' "JSON lists the days studied"
contains out.txt '"due":{"today":1,' "JSON names the due cards"
contains out.txt '"learned":2,' "JSON names the learned cards"
contains out.txt '"unlearned":1,' "JSON names the unlearned cards"
contains out.txt '"last_month":{"reviews":0,"remembered":0,"share":null}' "JSON retention without reviews to count"
# The parameters fitted to the history: too few reviews keep the defaults, and say so; what each
# retention costs comes beside; other parameters move the due dates.
expect 0 "fit" "$tool" fit --at 2026-01-07T05:00:00+09:00 reviews/deck.dat
contains out.txt "400 回に満たないため、履歴に合わせず既定のパラメータのまま" "fit keeps the defaults below 400 reviews"
contains out.txt "0.212,1.2931,2.3065,8.2956," "fit names the parameters"
contains out.txt "目標の記憶率	1 日の復習	覚えている割合" "fit costs the retentions"
expect 0 "fit as JSON" "$tool" fit --json --at 2026-01-07T05:00:00+09:00 reviews/deck.dat
contains out.txt '"reviews":0,' "JSON names the reviews used"
contains out.txt '"parameters":[0.212,1.2931,' "JSON lists the parameters"
contains out.txt '"log_loss":{"fitted":null,"default":null,"in_force":null}' "JSON log loss without a fit"
contains out.txt '"rmse_bins":{"fitted":null,"default":null,"in_force":null}' "JSON RMSE without a fit"
contains out.txt '{"retention":0.97,"reviews_per_day":' "JSON costs the retentions"
slow='0.212,1.2931,2.3065,2.0,6.4133,0.8334,3.0194,0.001,1.8722,0.1666,0.796,1.4835,0.0614,0.2629,1.6483,0.6014,1.8729,0.5425,0.0912,0.0658,0.1542'
expect 0 "due with other parameters" "$tool" due --parameters "$slow" --at 2026-01-07T05:00:00+09:00 reviews/deck.dat
contains out.txt "2026-01-07T04:00:00+09:00	2.00" "an easy first review follows w3"
expect 2 "parameters outside their range" "$tool" due --parameters "${slow%,0.1542},0.9" reviews/deck.dat
contains err.txt "w20 = 0.900000 は範囲" "the refusal names the parameter"
expect 2 "twenty parameters" "$tool" fit --parameters "${slow%,0.1542}" reviews/deck.dat
expect 2 "parameters for stats" "$tool" stats --parameters "$slow" reviews/deck.dat
# Parameters chosen in the review window, kept beside the history, are in force without
# --parameters; a file of them that is not sound is reported and the defaults stay.
printf 'chosen-at=2026-01-06T10:00:00+09:00\nparameters=%s\nreviews=500\n' "$slow" >reviews/pelnaro-history/parameters-other.conf
expect 0 "due with chosen parameters" "$tool" due --at 2026-01-07T05:00:00+09:00 reviews/deck.dat
contains out.txt "2026-01-07T04:00:00+09:00	2.00" "the chosen parameters move the due dates"
expect 0 "stats with chosen parameters" "$tool" stats --at 2026-01-07T05:00:00+09:00 reviews/deck.dat
contains out.txt "記憶のモデル: あなたの記録から求めた値（2026-01-06 に選択）" "stats names the parameters in force"
printf 'chosen-at=2026-01-06T11:00:00+09:00\nparameters=1,2\n' >reviews/pelnaro-history/parameters-broken.conf
expect 0 "due beside a broken choice" "$tool" due --at 2026-01-07T05:00:00+09:00 reviews/deck.dat
contains err.txt "parameters-broken.conf は 2 行目の値が使えない" "the broken choice is reported"
contains out.txt "2026-01-07T04:00:00+09:00	2.00" "the sound choice stays in force"
rm reviews/pelnaro-history/parameters-other.conf reviews/pelnaro-history/parameters-broken.conf
# A year of daily reviews of two cards, the history written as a sync tool would bring it: enough
# to fit, and the fit judged on the newest reviews.
mkdir fitted && cp reviews/before.dat fitted/deck.dat
expect 0 "a first review to learn the cat's identity" "$tool" review --card 2 --grade good --at 2025-01-01T20:00Z fitted/deck.dat
expect 0 "a first review to learn the dog's identity" "$tool" review --card 3 --grade good --at 2025-01-01T20:00Z fitted/deck.dat
cut -f2 fitted/pelnaro-history/*.tsv | tail -n 2 >identities.txt
awk 'NR == FNR { card[NR] = $1; next }
     END {
         print "pelnaro-review-history\t1"
         for (m = 1; m <= 12; m++) for (d = 1; d <= 28; d++) for (c = 1; c <= 2; c++) {
             grade = ((m * 28 + d) * 7 + c) % 5 == 0 ? "again" : "good"
             printf "2025-%02d-%02dT21:00:0%dZ\t%s\t%s\t1000\t%016x\n", m, d, c, card[c], grade, ++n
         }
     }' identities.txt /dev/null >fitted/pelnaro-history/copied-in.tsv
expect 0 "fit of a year of reviews" "$tool" fit --json --at 2026-01-01T12:00Z fitted/deck.dat
contains out.txt '"reviews":670,' "the fit counts the reviews on a later day (the first of each card's was the same day)"
contains out.txt '"held_out_reviews":134,' "the fit holds out the newest fifth"
grep -q '"log_loss":{"fitted":0\.[0-9]*,"default":0\.[0-9]*,"in_force":0\.' out.txt || { echo "FAIL: no held-out log loss" >&2; cat out.txt >&2; failures=$((failures + 1)); }
printf '動物\r\n0\r\n12\r\n' >empty.dat
expect 0 "stats of a deck without history" "$tool" stats empty.dat
contains out.txt "復習（過去 1 年）: 0 回" "stats without history"
expect 2 "--json on another command" "$tool" due --json reviews/deck.dat
expect 2 "stats with a grade" "$tool" stats --grade good reviews/deck.dat
expect 3 "stats of a missing deck" "$tool" stats reviews/missing.dat
printf 'pelnaro-review-history\t9\n' >reviews/pelnaro-history/newer.tsv
expect 0 "due with a history file of a newer version" "$tool" due reviews/deck.dat
contains err.txt "新しい版 (9)" "the newer file is reported"
expect 2 "review without a grade" "$tool" review --card 2 reviews/deck.dat
expect 2 "review of a card not in the deck" "$tool" review --card 4 --grade good reviews/deck.dat
expect 2 "an unknown grade" "$tool" review --card 2 --grade great reviews/deck.dat
expect 2 "a time that cannot be read" "$tool" due --at yesterday reviews/deck.dat
expect 2 "a review option on another command" "$tool" check --at 2026-01-05T20:00 reviews/deck.dat
expect 2 "an option without its value" "$tool" due reviews/deck.dat --at
expect 3 "due of a missing deck" "$tool" due reviews/missing.dat
# Merge: the laptop lapsed 犬 and added 兎 in a conflict copy; the deck takes both in.
mkdir merge
printf '動物\r\n0\r\n12\r\n猫\r\ncat\r\n\r\n犬\r\ndog\r\n\r\n' | iconv -f UTF-8 -t CP932 >merge/deck.dat
copy=merge/deck.sync-conflict-20260106-080000-ABCDEF7.dat
printf '動物\r\n2\r\n12\r\n犬\r\ndog\r\n\r\n兎\r\nrabbit\r\n\r\n猫\r\ncat\r\n\r\n' | iconv -f UTF-8 -t CP932 >"$copy"
expect 0 "first recall of 犬" "$tool" review --card 2 --grade good --at 2026-01-05T20:00:00+09:00 merge/deck.dat
expect 0 "lapse of 犬 in the copy" "$tool" review --card 1 --grade again --at 2026-01-06T07:00:00+09:00 "$copy"
cp merge/deck.dat merge/before.dat
expect 0 "merge --dry-run" env LC_ALL=C.UTF-8 "$tool" merge --dry-run merge/deck.dat "$copy"
contains out.txt "相手でもう一度	2	1	犬" "merge lists the lapse with the question in UTF-8"
contains out.txt "相手だけにある	-	2	兎" "merge lists the added card"
contains out.txt "足した 1 枚" "merge sums up"
cmp -s merge/deck.dat merge/before.dat && [ -f "$copy" ] || { echo "FAIL: merge --dry-run changed a file" >&2; failures=$((failures + 1)); }
expect 0 "merge" "$tool" merge merge/deck.dat "$copy"
printf '動物\r\n2\r\n12\r\n犬\r\ndog\r\n\r\n兎\r\nrabbit\r\n\r\n猫\r\ncat\r\n\r\n' | iconv -f UTF-8 -t CP932 >wanted.dat
cmp -s merge/deck.dat wanted.dat || { echo "FAIL: merged deck differs" >&2; failures=$((failures + 1)); }
[ ! -e "$copy" ] && [ -f "merge/pelnaro-history/merged/${copy#merge/}" ] || { echo "FAIL: the copy was not moved aside" >&2; failures=$((failures + 1)); }
printf 'not a deck\n' >merge/deck-LAPTOP.dat
expect 3 "merge of something not a deck" "$tool" merge merge/deck.dat merge/deck-LAPTOP.dat
contains err.txt "deck-LAPTOP.dat はデッキとして読めません" "merge names the file that is not a deck"
printf '鳥\r\n0\r\n12\r\nbird\r\ntori\r\n\r\n' >merge/birds.dat
expect 3 "merge of another deck" "$tool" merge merge/deck.dat merge/birds.dat
contains err.txt "birds.dat にはデッキと同じカードが 1 枚もない" "merge names the other deck"
# A copy in another folder brings that folder's history: the laptop's lapse is read there.
mkdir desktop laptop
printf '動物\r\n0\r\n12\r\n猫\r\ncat\r\n\r\n' >desktop/deck.dat
printf '動物\r\n1\r\n12\r\n猫\r\ncat\r\n\r\n' >laptop/deck.dat
expect 0 "a lapse on the laptop" "$tool" review --card 1 --grade again --at 2026-01-06T07:00:00+09:00 laptop/deck.dat
expect 0 "merge of another folder's deck" "$tool" merge --dry-run desktop/deck.dat laptop/deck.dat
contains out.txt "相手でもう一度	1	1	猫" "merge reads the history beside the copy"
contains err.txt "laptop/pelnaro-history の履歴も統合の判断に使いました" "merge says it read that history"
expect 2 "merge without a copy" "$tool" merge merge/deck.dat
expect 2 "--dry-run on another command" "$tool" check --dry-run merge/deck.dat
expect 0 "help" "$tool" --help
contains out.txt "使い方: pelnaro-deck" "help in Japanese"

if [ -f "$peer_decks/mnemo.db" ]; then
    expect 0 "import of a package" "$tool" import "$peer_decks/update1.apkg" package.dat
    contains err.txt "問題 ← 1 Front、答え ← 2 Back" "the import names the fields it took"
    printf 'update1\r\n1\r\n12\r\nhello\r\nworld\r\n\r\n' >wanted.dat
    cmp -s package.dat wanted.dat || { echo "FAIL: imported package differs" >&2; failures=$((failures + 1)); }
    expect 0 "fields chosen from a database" "$tool" import --fields 2,1 "$peer_decks/mnemo.db" mnemo.dat
    contains err.txt "mnemo.db:7: 飛ばしました: 問題が空です" "the import names the note"
    [ "$(sed -n 4p mnemo.dat)" = "$(printf 'back\r')" ] || { echo "FAIL: fields not swapped" >&2; failures=$((failures + 1)); }
    expect 3 "a package of no card" "$tool" import "$peer_decks/media.apkg" media.dat
    [ ! -e media.dat ] || { echo "FAIL: a refused import wrote a file" >&2; failures=$((failures + 1)); }
    expect 2 "fields for a table" "$tool" import --fields 2,1 cards.tsv fields.dat
    expect 2 "fields misspelt" "$tool" import --fields 2, "$peer_decks/mnemo.db" fields.dat
fi

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "all command-line cases passed"
