#!/bin/sh
# Fails where the program's code, its tests or its benchmarks work out a deck line by hand
# ("3 + 3 * card", "3 * card + 4", "kHeaderLines + kLinesPerCard * card") instead of through
# core/DeckLayout.h, the one place that knows how a deck's lines are laid out.
set -eu
cd "$(dirname "$0")/.."
pattern='(\b[0-9]+ \+ 3 \* [A-Za-z_(])|(\b3 \* [A-Za-z_][A-Za-z_0-9]* \+ [0-9]\b)|(kHeaderLines \+ (kLinesPerCard|3) \*)|(\* (kLinesPerCard|3) \+ kHeaderLines)'
folders=$(for folder in core drill deck import review app deckcli ui speech tests bench fuzz; do
    [ -d "$folder" ] && echo "$folder"
done)
# shellcheck disable=SC2086 # the folders are meant to split into words
found=$(grep -rnE "$pattern" $folders --include='*.cpp' --include='*.h' |
    grep -v '^core/DeckLayout\.h:' || true)
if [ -n "$found" ]; then
    echo "deck lines worked out by hand; use core/DeckLayout.h:" >&2
    echo "$found" >&2
    exit 1
fi
