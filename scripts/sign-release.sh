#!/usr/bin/env bash
# Signs a release for the manifest with Debian's openssl: writes the release statement of
# an archive (README.md, "Signed releases"), signs it with the offline P-256 key and prints
# the manifest's members for it as one JSON object.
#
#   scripts/sign-release.sh KEY.pem VERSION URL ARCHIVE [EXPIRES]
#
# EXPIRES is the statement's expiry, YYYY-MM-DDThh:mm:ssZ (UTC), 30 days from now unless
# given. The signature is written as the program reads it: r and s of the DER signature,
# 32 bytes each, as 128 hexadecimal digits.
set -euo pipefail
if [ $# -lt 4 ]; then
    echo "usage: $0 KEY.pem VERSION URL ARCHIVE [EXPIRES]" >&2
    exit 2
fi
key=$1 version=$2 url=$3 archive=$4
expires=${5:-$(date -u -d '+30 days' +%Y-%m-%dT%H:%M:%SZ)}
[[ $version =~ ^[0-9]{1,5}\.[0-9]{1,5}\.[0-9]{1,5}$ ]] || { echo "bad version: $version" >&2; exit 2; }
[[ $url =~ ^https?://[!#-~]+$ && $url != *[\"\'\\\<\>^\`{\|}]* ]] || { echo "bad address: $url" >&2; exit 2; }
[[ $expires =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z$ ]] || { echo "bad expiry: $expires" >&2; exit 2; }
sha=$(openssl dgst -sha256 -r "$archive" | cut -d' ' -f1)
size=$(stat -c %s "$archive")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'brinewick-release-statement-1\nedition=demo\nversion=%s\nurl=%s\nsha256=%s\nsize=%s\nexpires=%s\n' \
    "$version" "$url" "$sha" "$size" "$expires" > "$work/statement"
openssl dgst -sha256 -sign "$key" -out "$work/signature.der" "$work/statement"
# The DER signature is SEQUENCE { INTEGER r, INTEGER s }; each becomes 64 hex digits.
mapfile -t rs < <(openssl asn1parse -inform DER -in "$work/signature.der" | sed -n 's/.*INTEGER *://p')
[ ${#rs[@]} = 2 ] || { echo "unexpected signature form" >&2; exit 1; }
signature=""
for v in "${rs[@]}"; do
    [ ${#v} -le 64 ] || { echo "unexpected signature value" >&2; exit 1; }
    signature+=$(printf '%64s' "$v" | tr ' ' 0 | tr 'A-F' 'a-f')
done
statement=$(sed -z 's/\n/\\n/g' "$work/statement")
printf '{"demoLatestVersion":"%s","downloads.demo.url":"%s","downloads.demo.sha256":"%s",' "$version" "$url" "$sha"
printf '"downloads.demo.statement":"%s","downloads.demo.signature":"%s"}\n' "$statement" "$signature"
