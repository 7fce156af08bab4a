#!/usr/bin/env bash
# scripts/release.sh on commits that hold a symbolic link: each is refused in
# one line naming the link, before anything is built or written to dist/.
# Every case is a scratch repository with release.sh (and the set-up it runs)
# from this tree and one committed link.
# usage: release_links_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/swell-release-links.XXXXXX")
trap 'rm -rf "$work"' EXIT
echo "the builder's own file" > "$work/outside.txt"

# name | link path | target
cases=(
  "a page file to a file outside|web/style.css|$work/outside.txt"
  "a relative link that climbs out|docs/notes.md|../../outside.txt"
  "a link to a file of the tree|docs/readme-link.md|../README.md"
  "a link to a folder|examples/more|../docs"
  "a link whose name has a space|docs/my notes.md|../README.md"
)

status=0
for row in "${cases[@]}"; do
  IFS='|' read -r what path target <<<"$row"
  repo="$work/repo"
  rm -rf "$repo"
  mkdir -p "$repo/scripts" "$repo/docs" "$repo/web" "$repo/examples"
  cp "$source_dir/scripts/release.sh" "$source_dir/scripts/setup.sh" "$repo/scripts/"
  echo readme > "$repo/README.md"
  echo "body { }" > "$repo/web/page.css"
  mkdir -p "$(dirname "$repo/$path")"
  ln -s "$target" "$repo/$path"
  git -C "$repo" init --quiet
  git -C "$repo" add -A
  git -C "$repo" -c user.name=test -c user.email=test@localhost commit --quiet -m "a tree with a link"
  set +e
  err=$("$repo/scripts/release.sh" 2>&1 >/dev/null)
  code=$?
  set -e
  expected="holds a symbolic link, '$path'; a release packs regular files only"
  if [ "$code" -ne 1 ] || [ "$(printf '%s\n' "$err" | wc -l)" -ne 1 ] || [[ "$err" != *"$expected"* ]]; then
    echo "FAIL $what: status $code, said: $err" >&2
    status=1
  elif [ -e "$repo/dist" ] || [ -e "$repo/build" ]; then
    echo "FAIL $what: refused, but wrote dist/ or build/" >&2
    status=1
  else
    echo "ok   $what"
  fi
done
exit "$status"
