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
# Each picture is decoded once, however many reads it gets.
export BW_PNG_CACHE="$dir/.decoded"

gen() {  # gen <what fails> <arguments...>: the generator, which must end with 0
    local what=$1
    shift
    wrun "$BW_EXE" "$@" || fail "$what exited $?"
}

# No file and no temporary file at the path.
nothing_at() {
    [ ! -e "$1" ] || fail "$2: $1 was left behind"
    [ ! -e "$1.partial" ] || fail "$2: $1.partial was left behind"
}

# The generators' runs are independent of one another: all of them first, a few at a time.
spawn "$dir/app.log" gen "--make-icon" --make-icon "$(w "$dir/app.ico")"
spawn "$dir/again.log" gen "second --make-icon" --make-icon "$(w "$dir/again.ico")"
spawn "$dir/48.log" gen "--make-png 48" --make-png 48 "$(w "$dir/48.png")"
spawn "$dir/100.log" gen "--make-png 100" --make-png 100 "$(w "$dir/100.png")"
spawn "$dir/deep.log" gen "--make-achievement-icons" \
    --make-achievement-icons "$(w "$dir/ach/deep")" 64
spawn "$dir/ach256.log" gen "default size" --make-achievement-icons "$(w "$dir/ach256")\\"
# A relative folder is taken from the current one.
relative() { cd "$dir" && wrun "$BW_EXE" --make-achievement-icons rel 16 || fail "a relative folder exited $?"; }
spawn "$dir/rel.log" relative
join_jobs "a generator failed"

# --- the ICO ---------------------------------------------------------------------------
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
    m=$((s / 2))
    mapfile -t r < <($png "$dir/ico/$i.png" pixel $((s / 2)) $((s / 10)) -- pixel 0 0 \
        -- count 40 $((m - s / 8)),$((m - s / 10)),$((m + s / 8)),$((m + s / 10)),FF8A3D/FFC48F/FF5E1A)
    read -r _ _ _ a <<<"${r[0]:-}"
    [ "$a" = 255 ] || fail "$s px: the water near the top is not opaque ($a)"
    if [ "$s" -ge 32 ]; then
        read -r _ _ _ a <<<"${r[1]:-}"
        [ "$a" = 0 ] || fail "$s px: the corner is not transparent ($a)"
    fi
    orange=${r[2]:-0}
    [ "$orange" -gt 0 ] || fail "$s px: no orange fish in the middle"
done

# The same run again gives the same file.
cmp -s "$dir/app.ico" "$dir/again.ico" || fail "two runs gave different ICO files"

# --- the PNG icon ------------------------------------------------------------------------
[ "$($png "$dir/48.png" size)" = "48 48" ] || fail "--make-png 48 is $($png "$dir/48.png" size)"
$ico same "$dir/48.png" "$dir/ico/5.png" || fail "--make-png 48 differs from the ICO's 48 px image"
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
[ "$(ls "$dir/ach/deep" | wc -l)" = 15 ] || fail "badges written: $(ls "$dir/ach/deep" | tr '\n' ' ')"
declare -A seen
for k in "${keys[@]}"; do
    f="$dir/ach/deep/$k.png"
    [ -s "$f" ] || fail "no badge $k.png"
    mapfile -t r < <($png "$f" size -- pixel 0 0 -- pixel 32 32)
    [ "${r[0]:-}" = "64 64" ] || fail "$k.png is ${r[0]:-}"
    read -r _ _ _ a <<<"${r[1]:-}"
    [ "$a" = 0 ] || fail "$k.png: the corner outside the medallion is not transparent"
    read -r _ _ _ a <<<"${r[2]:-}"
    [ "$a" = 255 ] || fail "$k.png: the medallion's middle is not opaque"
    sum=$(md5sum <"$f" | cut -c1-32)
    [ -z "${seen[$sum]:-}" ] || fail "$k.png is the same picture as ${seen[$sum]}.png"
    seen[$sum]=$k
done
# Without a size: 256; a trailing separator names the same folder.
[ "$($png "$dir/ach256/crab.png" size)" = "256 256" ] || fail "the default badge size is not 256"
[ "$(ls "$dir/ach256" | wc -l)" = 15 ] || fail "default size: $(ls "$dir/ach256" | wc -l) files"

# A relative folder is taken from the current one.
[ "$(ls "$dir/rel" | wc -l)" = 15 ] || fail "relative folder: $(ls "$dir/rel" 2>&1 | wc -l) files"
[ "$($png "$dir/rel/night.png" size)" = "16 16" ] || fail "relative folder: night.png is not 16 x 16"

# --- bad sizes and paths -----------------------------------------------------------------
# Each group below is independent of the others; they run side by side.
bad_sizes() {
    for s in 0 -5 5000 abc; do
        wrun "$BW_EXE" --make-png "$s" "$(w "$dir/bad.png")"
        rc=$?
        [ "$rc" = 1 ] || fail "--make-png $s exited $rc"
        nothing_at "$dir/bad.png" "--make-png $s"
    done
    wrun "$BW_EXE" --make-achievement-icons "$(w "$dir/achbad")" -3
    [ $? = 1 ] || fail "--make-achievement-icons with size -3 did not exit 1"
}

bad_paths() {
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
}

# The console hears why.
messages() {
    said=$(wine "$BW_EXE" --make-icon "$(w "$dir")\\missing\\app.ico" 2>&1 | tr -d '\r')
    echo "$said" | grep -q '^Brinewick: could not write .*missing.app\.ico (0x8007000[23])\.$' ||
        fail "no clear message for a missing folder: $said"
    said=$(wine "$BW_EXE" --make-png 0 "$(w "$dir/zero.png")" 2>&1 | tr -d '\r')
    echo "$said" | grep -q '^Brinewick: the size must be 1 to 4096 pixels, not 0\.$' ||
        fail "no clear message for size 0: $said"
}

# A read-only file in the way stays as it was.
read_only() {
    printf 'old' >"$dir/ro.ico"
    chmod a-w "$dir/ro.ico"
    wrun "$BW_EXE" --make-icon "$(w "$dir/ro.ico")"
    rc=$?
    [ "$rc" = 1 ] || fail "--make-icon over a read-only file exited $rc"
    [ "$(cat "$dir/ro.ico")" = old ] || fail "the read-only file was changed"
    [ ! -e "$dir/ro.ico.partial" ] || fail "a temporary file was left beside the read-only one"
}

bad_badges() {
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
    return 0
}

for group in bad_sizes bad_paths messages read_only bad_badges; do
    spawn "$dir/$group.log" "$group"
done
join_jobs "a bad size or path was not refused as it should be"
[ "$(ls "$dir" | grep -c -E 'xxxx|partial')" = 0 ] || fail "a long-named file was left behind"
ls "$dir/missing" >/dev/null 2>&1 && fail "--make-icon made the missing folder"

# For looking at: the pictures stay in BW_ICON_SHOTS when it is set.
if [ -n "${BW_ICON_SHOTS:-}" ]; then
    mkdir -p "$BW_ICON_SHOTS"
    cp -r "$dir/ico" "$dir/ach/deep" "$dir/ach256" "$dir/48.png" "$BW_ICON_SHOTS/"
fi
echo "icons: ok"
