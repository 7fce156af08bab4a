#!/usr/bin/env bash
# Makes the release of HEAD again from a copy of this repository in a folder
# whose path holds a space, with the copy's working tree changed the ways a
# developer's tree is: an untracked note and an editor's swap file in docs/,
# another version in CMakeLists.txt, an edited README. release.sh there must
# say in one line that it leaves the changes out, and its packages must be
# the very bytes of the clean release made in this checkout.
# usage: release-check.sh [<the "=== dist" lines release.sh printed here>]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
expected=${1:-$(scripts/release.sh | sed -n '/^=== dist/,$p')}

work=$(mktemp -d "${TMPDIR:-/tmp}/swell release check.XXXXXX")
trap 'rm -rf "$work"' EXIT
copy="$work/a checkout"
git init --quiet "$copy"
git -C "$copy" fetch --quiet "$root" HEAD
git -C "$copy" checkout --quiet --detach FETCH_HEAD

echo "internal notes, not for a package" > "$copy/docs/internal-notes.md"
printf 'swap' > "$copy/docs/.preview.md.swp"
sed -i 's/^project(swell VERSION [0-9.]*/project(swell VERSION 9.9.9/' "$copy/CMakeLists.txt"
echo "an unfinished paragraph" >> "$copy/README.md"

"$copy/scripts/release.sh" > "$work/stdout" 2> "$work/stderr" || {
  echo "release-check: release.sh failed in '$copy':" >&2
  tail -20 "$work/stderr" >&2
  exit 1
}
status=0
notes=$(grep -c '^release: the working tree has changes; packing commit [0-9a-f]* without them$' "$work/stderr" || true)
if [ "$notes" != 1 ]; then
  echo "release-check: release.sh did not say once that it leaves the changes out:" >&2
  cat "$work/stderr" >&2
  status=1
fi
got=$(sed -n '/^=== dist/,$p' "$work/stdout")
if [ "$got" != "$expected" ]; then
  echo "release-check: the release of a changed tree in a path with a space differs from the clean one:" >&2
  echo "  clean:   $(echo $expected)" >&2
  echo "  changed: $(echo $got)" >&2
  status=1
fi
[ "$status" -eq 0 ] && echo "release-check: the same packages from a changed tree in '$copy'"
exit "$status"
