#!/bin/sh
# Runs the menu launcher in a throw-away install tree whose program is a stub that records the
# folder it was started in, its arguments and the user file it finds there.
# Usage: launcher_test.sh <configured pelnaro-launcher>
set -u
launcher_source=$1
failures=0
passes=0

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

install_tree() {
    tree=$1
    mkdir -p "$tree/bin" "$tree/share/pelnaro"
    cp "$launcher_source" "$tree/bin/pelnaro-launcher"
    cat >"$tree/bin/pelnaro" <<'STUB'
#!/bin/sh
{ pwd; echo "arguments: $*"; cat user103.txt 2>/dev/null || echo "no user file"; } >"$RECORD"
STUB
    chmod +x "$tree/bin/pelnaro" "$tree/bin/pelnaro-launcher"
    printf 'Shipped title\r\n5103\r\nShipped prompt\r\n' >"$tree/share/pelnaro/user103.txt"
}

check() {
    description=$1
    expected=$2
    actual=$3
    if [ "$expected" = "$actual" ]; then
        passes=$((passes + 1))
    else
        failures=$((failures + 1))
        printf 'FAIL: %s\n  expected: %s\n  actual:   %s\n' "$description" "$expected" "$actual"
    fi
}

tree="$root/usr"
install_tree "$tree"
export RECORD="$root/record"
launcher="$tree/bin/pelnaro-launcher"
# Runs env with the given settings and command, after clearing the previous record.
launch() {
    rm -f "$RECORD"
    env "$@"
}
started_in() { sed -n 1p "$RECORD" 2>/dev/null; }
user_file_seen() { sed -n '3,$p' "$RECORD" | tr -d '\r' | tr '\n' '|'; }

# First launch: a private folder under XDG_DATA_HOME, holding a copy of the shipped user file.
data="$root/data"
launch XDG_DATA_HOME="$data" HOME="$root/home" "$launcher" one "two words"
check "first launch starts in the data folder" "$data/pelnaro" "$(started_in)"
check "arguments pass through" "arguments: one two words" "$(sed -n 2p "$RECORD")"
check "the shipped user file is copied" "" "$(cmp "$tree/share/pelnaro/user103.txt" "$data/pelnaro/user103.txt")"
check "the program reads the copy" "Shipped title|5103|Shipped prompt|" "$(user_file_seen)"
check "the new folder is private" "drwx------" "$(ls -ld "$data" | cut -c1-10)"
check "no temporary file is left" "user103.txt" "$(ls -A "$data/pelnaro")"

# A later launch keeps the user's own file, even when the shipped one changes.
printf 'My title\n5103\nMy prompt\n' >"$data/pelnaro/user103.txt"
printf 'Newer shipped\n5103\nNewer prompt\n' >"$tree/share/pelnaro/user103.txt"
launch XDG_DATA_HOME="$data" HOME="$root/home" "$launcher"
check "the user's file is never overwritten" "My title|5103|My prompt|" "$(user_file_seen)"

# A dangling link in place of the user file is the user's business too.
mkdir -p "$root/linked/pelnaro"
ln -s "$root/nowhere" "$root/linked/pelnaro/user103.txt"
launch XDG_DATA_HOME="$root/linked" HOME="$root/home" "$launcher"
check "a dangling link is left alone" "$root/nowhere" "$(readlink "$root/linked/pelnaro/user103.txt")"

# Without XDG_DATA_HOME, or with a relative one (which the XDG rules ignore), the home's default.
for xdg in unset "" relative/data; do
    rm -rf "$root/home"
    if [ "$xdg" = unset ]; then
        launch -u XDG_DATA_HOME HOME="$root/home" "$launcher"
    else
        launch XDG_DATA_HOME="$xdg" HOME="$root/home" "$launcher"
    fi
    check "XDG_DATA_HOME '$xdg' falls back to the home" "$root/home/.local/share/pelnaro" "$(started_in)"
    check "XDG_DATA_HOME '$xdg' copies the user file" "Newer shipped|5103|Newer prompt|" "$(user_file_seen)"
done

# A data home that cannot hold the folder, or no home at all: start where the shipped file is.
touch "$root/not-a-folder"
launch XDG_DATA_HOME="$root/not-a-folder" HOME="$root/home" "$launcher" 2>"$root/stderr"
check "an unusable data home starts in the shipped folder" "$tree/share/pelnaro" "$(started_in)"
check "and says so" "1" "$(grep -c 'starting in' "$root/stderr")"
launch -u HOME -u XDG_DATA_HOME "$launcher" 2>/dev/null
check "no home starts in the shipped folder" "$tree/share/pelnaro" "$(started_in)"

# Started through a link from elsewhere (as /usr/local/bin links often are), it still finds the
# program and the shipped file beside its real place.
mkdir -p "$root/elsewhere"
ln -s "$tree/bin/pelnaro-launcher" "$root/elsewhere/pelnaro-launcher"
rm -rf "$root/fresh"
launch XDG_DATA_HOME="$root/fresh" HOME="$root/home" "$root/elsewhere/pelnaro-launcher"
check "a linked launcher finds its program" "$root/fresh/pelnaro" "$(started_in)"
check "a linked launcher finds the shipped file" "Newer shipped|5103|Newer prompt|" "$(user_file_seen)"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
