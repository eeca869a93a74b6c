#!/bin/bash
# The editor's folders form layers: each may include only the folders below
# it, so no two folders include each other, directly or through others; nor
# do two files of one folder (through their headers). And
# nothing under editor/ but main() includes a host header (curses or POSIX):
# the editor reaches the machine only through the host's parts in platform/.
# The whole host (platform/platform.h) is for editor/app alone; what draws
# and asks (editor/screen, editor/dialogs) sees no printer, dictionary,
# program or journal store.
#
#   check_layers.sh SOURCE_DIR
set -u
src=${1:-.}
cd "$src" || exit 2

# Lowest first.
layers=(text files screen dialogs commands app)
main_file=editor/app/quarlo_main.cpp
rank() {
  local i
  for i in "${!layers[@]}"; do [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }; done
  echo -1
}

status=0
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT

for dir in editor/*/; do
  folder=$(basename "$dir")
  if [ "$(rank "$folder")" -lt 0 ]; then
    echo "editor/$folder is not in the list of layers"
    status=1
  fi
done

while IFS= read -r hit; do
  file=${hit%%:*}
  included=$(sed -n 's/.*#include "editor\/\([^/]*\)\/.*/\1/p' <<<"${hit#*:}")
  from=$(cut -d/ -f2 <<<"$file")
  [ "$from" = "$included" ] && continue
  echo "$from $included" >>"$edges"
  if [ "$(rank "$included")" -gt "$(rank "$from")" ]; then
    echo "$file: editor/$from includes editor/$included, a layer above it"
    status=1
  fi
done < <(grep -rnoE '#include "editor/[^/"]+/[^"]+"' editor --include='*.h' --include='*.cpp' | cut -d: -f1,3-)

# A loop through the folders, whatever their order.
if ! tsort "$edges" >/dev/null 2>&1; then
  echo "the folders under editor/ include each other in a loop:"
  tsort "$edges" 2>&1 >/dev/null | sed 's/^/  /'
  status=1
fi

# A loop between the files of one folder: file a uses b's header and b uses
# a's (a.cpp including b.h counts as a including b).
for dir in editor/*/; do
  folder=$(basename "$dir")
  files=$(mktemp)
  grep -rnoE "#include \"editor/$folder/[^\"]+\"" "$dir" --include='*.h' --include='*.cpp' |
    sed -E "s|^editor/$folder/([^.:]+)\.[a-z]+:[0-9]+:#include \"editor/$folder/([^.\"]+)\..*|\1 \2|" |
    awk '$1 != $2' >"$files"
  if ! tsort "$files" >/dev/null 2>&1; then
    echo "the files of editor/$folder include each other in a loop:"
    tsort "$files" 2>&1 >/dev/null | grep -v "input contains a loop" | sed 's/^tsort: /  /'
    status=1
  fi
  rm -f "$files"
done

host_headers='(n?curses[a-z]*|term|termcap|unistd|fcntl|poll|signal|termios|dirent|pwd|grp|spawn|dlfcn|glob|fnmatch|pthread|sys/[a-z_/]+|netinet/[a-z_]+|arpa/[a-z_]+)\.h'
while IFS= read -r hit; do
  echo "${hit%%:*}: includes a host header: ${hit#*:}"
  status=1
done < <(grep -rnE "#include <${host_headers}>" editor --include='*.h' --include='*.cpp' | grep -v "^$main_file:" |
         cut -d: -f1,3-)

while IFS= read -r hit; do
  echo "${hit%%:*}: includes the whole host (platform/platform.h) outside editor/app"
  status=1
done < <(grep -rnE '#include "platform/platform\.h"' editor --include='*.h' --include='*.cpp' | grep -v '^editor/app/')

while IFS= read -r hit; do
  echo "${hit%%:*}: draws or asks, yet includes ${hit#*:#include }"
  status=1
done < <(grep -rnoE '#include "platform/(printers|spelling|programs|journal_store)\.h"' editor/screen editor/dialogs \
           --include='*.h' --include='*.cpp' | cut -d: -f1,3-)

[ $status -eq 0 ] && echo "layers: ${layers[*]} (lowest first), no include loop within a folder; no host header under editor/ but in $main_file; the whole host only in editor/app"
exit $status
