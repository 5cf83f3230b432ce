#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the licence line first in every tracked source file that lacks it:
#   C++ sources and headers (*.cpp, *.h, *.h.in)       // SPDX-License-Identifier: ...
#   CMake files (CMakeLists.txt, *.cmake), shell scripts (*.sh, .ci/run, debian/rules),
#   sanitizer suppressions (*.supp)                     # SPDX-License-Identifier: ...
#   manual pages (*.1)                                  .\" SPDX-License-Identifier: ...
# A script's "#!" line stays first; the licence line comes right after it.
# Running it again changes nothing. Run from anywhere inside the repository.
set -euo pipefail
cd "$(git rev-parse --show-toplevel)"
tag="SPDX-License-Identifier: GPL-3.0-or-later"

# add FILE COMMENT-PREFIX
add() {
  file=$1
  line="$2 $tag"
  head -n 3 "$file" | grep -qF "$tag" && return 0
  tmp=$(mktemp "$file.XXXXXX")
  if head -n 1 "$file" | grep -q '^#!'; then
    { head -n 1 "$file"; printf '%s\n' "$line"; tail -n +2 "$file"; } > "$tmp"
  else
    { printf '%s\n' "$line"; cat "$file"; } > "$tmp"
  fi
  chmod --reference="$file" "$tmp"
  mv "$tmp" "$file"
  echo "$file"
}

git ls-files -z | while IFS= read -r -d '' f; do
  case "$f" in
    *.cpp|*.h|*.h.in) add "$f" "//" ;;
    CMakeLists.txt|*/CMakeLists.txt|*.cmake|*.sh|*.supp|.ci/run|debian/rules) add "$f" "#" ;;
    *.1) add "$f" '.\"' ;;
  esac
done
