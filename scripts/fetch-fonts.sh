#!/usr/bin/env bash
# Puts the two title fonts of the generators into OUT (third_party/fonts/... beside the
# executable), with the SIL Open Font License of each:
#   fredoka/Fredoka-Variable.ttf               from @fontsource-variable/fredoka (woff2 -> TTF)
#   mplus-rounded-1c/MPLUSRounded1c-ExtraBold.ttf  from @expo-google-fonts/m-plus-rounded-1c
# The npm tarballs are kept in a cache (BW_FONT_CACHE, default ~/.cache/brinewick/fonts) and
# checked against pinned SHA-256 sums, so a filled cache needs no network.
# Usage: fetch-fonts.sh OUT
set -euo pipefail

out=${1:?usage: fetch-fonts.sh OUT}
here=$(cd "$(dirname "$0")" && pwd)
cache=${BW_FONT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brinewick/fonts}
# Debian's interpreter carries python3-fonttools, whatever python3 is first on PATH.
py=/usr/bin/python3
[ -x "$py" ] || py=python3

fredoka_pkg=@fontsource-variable/fredoka@5.3.0
fredoka_tgz=fontsource-variable-fredoka-5.3.0.tgz
fredoka_sum=6660227ef811b44842c55d1e0cbe461a9811962cb4b93249aeda892f1f70f24b
mplus_pkg=@expo-google-fonts/m-plus-rounded-1c@0.4.4
mplus_tgz=expo-google-fonts-m-plus-rounded-1c-0.4.4.tgz
mplus_sum=273d6b5f5a4de023effb8192adfa898806545e6495f6ca062bc19f067eec76bb

# The tarball in the cache, fetched once; a file whose sum differs is fetched again.
cached() {
    local pkg=$1 tgz=$2 sum=$3
    mkdir -p "$cache"
    if [ -f "$cache/$tgz" ] && echo "$sum  $cache/$tgz" | sha256sum -c --status; then
        return 0
    fi
    rm -f "$cache/$tgz"
    (cd "$cache" && npm pack --silent "$pkg" >/dev/null) ||
        { echo "fetch-fonts: could not fetch $pkg" >&2; return 1; }
    echo "$sum  $cache/$tgz" | sha256sum -c --status ||
        { echo "fetch-fonts: $tgz does not match its pinned SHA-256" >&2; rm -f "$cache/$tgz"; return 1; }
}

cached "$fredoka_pkg" "$fredoka_tgz" "$fredoka_sum"
cached "$mplus_pkg" "$mplus_tgz" "$mplus_sum"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tar xzf "$cache/$fredoka_tgz" -C "$work" package/files/fredoka-latin-standard-normal.woff2 \
    package/LICENSE
mkdir -p "$work/fredoka"
mv "$work/package/files/fredoka-latin-standard-normal.woff2" "$work/fredoka/Fredoka-Variable.woff2"
mv "$work/package/LICENSE" "$work/fredoka/OFL.txt"
woff2_decompress "$work/fredoka/Fredoka-Variable.woff2" >/dev/null
rm -rf "$work/package"

tar xzf "$cache/$mplus_tgz" -C "$work" package/800ExtraBold/MPLUSRounded1c_800ExtraBold.ttf \
    package/LICENSE_FONT
mkdir -p "$work/mplus"
mv "$work/package/800ExtraBold/MPLUSRounded1c_800ExtraBold.ttf" \
    "$work/mplus/MPLUSRounded1c-ExtraBold.ttf"
mv "$work/package/LICENSE_FONT" "$work/mplus/OFL.txt"

# The family names the titles ask for, and a check that every title's glyphs are there.
"$py" "$here/fonts-name.py" "$work/fredoka/Fredoka-Variable.ttf" "$work/mplus/MPLUSRounded1c-ExtraBold.ttf"

mkdir -p "$out/fredoka" "$out/mplus-rounded-1c"
cp "$work/fredoka/Fredoka-Variable.ttf" "$work/fredoka/OFL.txt" "$out/fredoka/"
cp "$work/mplus/MPLUSRounded1c-ExtraBold.ttf" "$work/mplus/OFL.txt" "$out/mplus-rounded-1c/"
