#!/usr/bin/env bash
# The icon generators: --make-icon writes an ICO whose directory and eight PNG images an
# independent reader checks; --make-png 48 is the ICO's 48-pixel picture; the icon inside
# BrinewickDemo.exe is the generator's; one badge per achievement at the asked size; bad
# output paths and sizes end with 1 and leave no file behind.
. "$(dirname "$0")/lib.sh"
here=$(dirname "$0")
ico="python3 $here/icofile.py"
png="python3 $here/pngread.py"
dir=$(mktemp -d)
trap 'chmod -R u+w "$dir" 2>/dev/null; rm -rf "$dir"' EXIT
w() { winepath -w "$1"; }

# No file and no temporary file at the path.
nothing_at() {
    [ ! -e "$1" ] || fail "$2: $1 was left behind"
    [ ! -e "$1.partial" ] || fail "$2: $1.partial was left behind"
}

# --- the ICO ---------------------------------------------------------------------------
wrun "$BW_EXE" --make-icon "$(w "$dir/app.ico")" || fail "--make-icon exited $?"
listing=$($ico ico "$dir/app.ico") || fail "the ICO does not read back: $listing"
[ "$(echo "$listing" | awk '{print $1}' | tr '\n' ' ')" = "16 20 24 32 40 48 64 256 " ] ||
    fail "sizes in the ICO: $(echo "$listing" | awk '{print $1}' | tr '\n' ' ')"
[ "$(echo "$listing" | head -1 | awk '{print $3}')" = "134" ] || fail "first image not at 134"
# The 256-pixel entry says 0 for its width and height.
[ "$(od -An -tu1 -j $((6 + 16 * 7)) -N2 "$dir/app.ico" | tr -s ' ')" = " 0 0" ] ||
    fail "the 256-pixel entry's width and height bytes are not 0"
total=$(echo "$listing" | awk 'END {print $2 + $3}')
[ "$total" = "$(stat -c %s "$dir/app.ico")" ] || fail "the last image does not end the file"
mkdir "$dir/ico"
$ico extract "$dir/app.ico" "$dir/ico"

# Each picture: opaque in the middle of the water, transparent in the corner from 32 px on
# (the rounded square is inset there), and the orange fish in the middle.
sizes=(16 20 24 32 40 48 64 256)
for i in "${!sizes[@]}"; do
    s=${sizes[$i]}
    read -r _ _ _ a <<<"$($png "$dir/ico/$i.png" pixel $((s / 2)) $((s / 10)))"
    [ "$a" = 255 ] || fail "$s px: the water near the top is not opaque ($a)"
    if [ "$s" -ge 32 ]; then
        read -r _ _ _ a <<<"$($png "$dir/ico/$i.png" pixel 0 0)"
        [ "$a" = 0 ] || fail "$s px: the corner is not transparent ($a)"
    fi
    m=$((s / 2))
    orange=$($png "$dir/ico/$i.png" count 40 $((m - s / 8)),$((m - s / 10)),$((m + s / 8)),$((m + s / 10)),FF8A3D/FFC48F/FF5E1A)
    [ "$orange" -gt 0 ] || fail "$s px: no orange fish in the middle"
done

# The same run again gives the same file.
wrun "$BW_EXE" --make-icon "$(w "$dir/again.ico")" || fail "second --make-icon exited $?"
cmp -s "$dir/app.ico" "$dir/again.ico" || fail "two runs gave different ICO files"

# --- the PNG icon ------------------------------------------------------------------------
wrun "$BW_EXE" --make-png 48 "$(w "$dir/48.png")" || fail "--make-png 48 exited $?"
[ "$($png "$dir/48.png" size)" = "48 48" ] || fail "--make-png 48 is $($png "$dir/48.png" size)"
$ico same "$dir/48.png" "$dir/ico/5.png" || fail "--make-png 48 differs from the ICO's 48 px image"
wrun "$BW_EXE" --make-png 100 "$(w "$dir/100.png")" || fail "--make-png 100 exited $?"
[ "$($png "$dir/100.png" size)" = "100 100" ] || fail "--make-png 100 is $($png "$dir/100.png" size)"

# --- the program's own icon resource -----------------------------------------------------
mkdir "$dir/exe"
inexe=$($ico exe "$BW_EXE" 1 "$dir/exe") || fail "no icon group 1 in the executable: $inexe"
[ "$(echo "$inexe" | awk '{print $1}' | tr '\n' ' ')" = "16 20 24 32 40 48 64 256 " ] ||
    fail "sizes of the executable's icon: $(echo "$inexe" | awk '{print $1}' | tr '\n' ' ')"
for i in "${!sizes[@]}"; do
    $ico same "$dir/exe/$i.png" "$dir/ico/$i.png" ||
        fail "the executable's ${sizes[$i]} px icon is not the generator's"
done

# --- the achievement badges --------------------------------------------------------------
keys=(first_fish grown_up collector complete moonfish full_tank decorator meals crab night
      event hours10 hours100 named best_friend)
wrun "$BW_EXE" --make-achievement-icons "$(w "$dir/ach/deep")" 64 ||
    fail "--make-achievement-icons exited $?"
[ "$(ls "$dir/ach/deep" | wc -l)" = 15 ] || fail "badges written: $(ls "$dir/ach/deep" | tr '\n' ' ')"
declare -A seen
for k in "${keys[@]}"; do
    f="$dir/ach/deep/$k.png"
    [ -s "$f" ] || fail "no badge $k.png"
    [ "$($png "$f" size)" = "64 64" ] || fail "$k.png is $($png "$f" size)"
    read -r _ _ _ a <<<"$($png "$f" pixel 0 0)"
    [ "$a" = 0 ] || fail "$k.png: the corner outside the medallion is not transparent"
    read -r _ _ _ a <<<"$($png "$f" pixel 32 32)"
    [ "$a" = 255 ] || fail "$k.png: the medallion's middle is not opaque"
    sum=$(md5sum <"$f" | cut -c1-32)
    [ -z "${seen[$sum]:-}" ] || fail "$k.png is the same picture as ${seen[$sum]}.png"
    seen[$sum]=$k
done
# Without a size: 256; a trailing separator names the same folder.
wrun "$BW_EXE" --make-achievement-icons "$(w "$dir/ach256")\\" || fail "default size exited $?"
[ "$($png "$dir/ach256/crab.png" size)" = "256 256" ] || fail "the default badge size is not 256"
[ "$(ls "$dir/ach256" | wc -l)" = 15 ] || fail "default size: $(ls "$dir/ach256" | wc -l) files"

# --- bad sizes and paths -----------------------------------------------------------------
for s in 0 -5 5000 abc; do
    wrun "$BW_EXE" --make-png "$s" "$(w "$dir/bad.png")"
    rc=$?
    [ "$rc" = 1 ] || fail "--make-png $s exited $rc"
    nothing_at "$dir/bad.png" "--make-png $s"
done
wrun "$BW_EXE" --make-achievement-icons "$(w "$dir/achbad")" -3
[ $? = 1 ] || fail "--make-achievement-icons with size -3 did not exit 1"

# winepath cuts names longer than a file name may be, so the long one is joined here.
long=$(printf 'x%.0s' $(seq 300))
for target in "$(w "$dir")\\missing\\app" "$(w "$dir")\\$long"; do
    wrun "$BW_EXE" --make-icon "$target.ico"
    rc=$?
    [ "$rc" = 1 ] || fail "--make-icon to $target.ico exited $rc"
    wrun "$BW_EXE" --make-png 32 "$target.png"
    rc=$?
    [ "$rc" = 1 ] || fail "--make-png to $target.png exited $rc"
done
[ "$(ls "$dir" | grep -c -E 'xxxx|partial')" = 0 ] || fail "a long-named file was left behind"
ls "$dir/missing" >/dev/null 2>&1 && fail "--make-icon made the missing folder"

# A read-only file in the way stays as it was.
printf 'old' >"$dir/ro.ico"
chmod a-w "$dir/ro.ico"
wrun "$BW_EXE" --make-icon "$(w "$dir/ro.ico")"
rc=$?
[ "$rc" = 1 ] || fail "--make-icon over a read-only file exited $rc"
[ "$(cat "$dir/ro.ico")" = old ] || fail "the read-only file was changed"
[ ! -e "$dir/ro.ico.partial" ] || fail "a temporary file was left beside the read-only one"

# A badge folder that cannot be made: below a file, or 300 characters long.
printf 'x' >"$dir/afile"
for target in "$(w "$dir/afile")\\sub" "$(w "$dir")\\$(printf 'y%.0s' $(seq 300))"; do
    wrun "$BW_EXE" --make-achievement-icons "$target" 16
    rc=$?
    [ "$rc" = 1 ] || fail "--make-achievement-icons to $target exited $rc"
done
# A read-only badge file in the way: the run stops there with 1 and the file is kept.
mkdir "$dir/achro"
printf 'old' >"$dir/achro/complete.png"
chmod a-w "$dir/achro/complete.png"
wrun "$BW_EXE" --make-achievement-icons "$(w "$dir/achro")" 16
rc=$?
[ "$rc" = 1 ] || fail "--make-achievement-icons over a read-only badge exited $rc"
[ "$(cat "$dir/achro/complete.png")" = old ] || fail "the read-only badge was changed"
ls "$dir/achro" | grep -q partial && fail "a temporary badge file was left behind"

# For looking at: the pictures stay in BW_ICON_SHOTS when it is set.
if [ -n "${BW_ICON_SHOTS:-}" ]; then
    mkdir -p "$BW_ICON_SHOTS"
    cp -r "$dir/ico" "$dir/ach/deep" "$dir/ach256" "$dir/48.png" "$BW_ICON_SHOTS/"
fi
echo "icons: ok"
