#!/usr/bin/env bash
# scripts/include-layers.sh on scratch trees with this tree's layers: an include of a higher layer
# fails with the file, the line and both layers; includes of the own or a lower layer, also
# written relative to the file, pass; a source outside every layer fails. Then this tree passes.
set -uo pipefail
src=$(realpath "$1")
check="$src/scripts/include-layers.sh"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/qel_layers_XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# A tree of a few files: every include below is allowed.
tree() {
  rm -rf "$scratch/t"
  mkdir -p "$scratch/t/scripts" "$scratch/t/comm/wire" "$scratch/t/records" "$scratch/t/app/features" \
           "$scratch/t/datastore" "$scratch/t/sectors" "$scratch/t/tests/comm"
  cp "$src/scripts/layers.txt" "$scratch/t/scripts/"
  printf '#pragma once\n' > "$scratch/t/app/features/embui.h"
  printf '#pragma once\n#include "records/stockrecs.h"\n' > "$scratch/t/datastore/hqdatamgr.h"
  printf '#pragma once\n' > "$scratch/t/records/stockrecs.h"
  printf '#pragma once\n#include "records/stockrecs.h"\n' > "$scratch/t/comm/wire/wirequotes.h"
  printf '#pragma once\n' > "$scratch/t/sectors/blocks.h"
  printf '#include "comm/hostlist.h"\n#include "datastore/hqdatamgr.h"\n#include "sectors/blocks.h"\n#include "wire/wirequotes.h"\n#include <vector>\n#include "zlib.h"\n' \
    > "$scratch/t/comm/hostlist.cpp"
  printf '#pragma once\n' > "$scratch/t/comm/hostlist.h"
  printf '#include "comm/hostlist.h"\n#include "../../app/features/embui.h"\n' \
    > "$scratch/t/tests/comm/test_hostlist.cpp"
  printf '#include "../comm/hostlist.h"\n#include "embui.h"\n' > "$scratch/t/app/features/sysstatus.cpp"
}

tree
out=$(bash "$check" "$scratch/t" 2>&1) || fail "a tree of allowed includes: $out"

# The scratch header of comm/ that includes the embedded-UI settings of app/features/.
tree
printf '// scratch\n#pragma once\n\n#include "app/features/embui.h"\n' > "$scratch/t/comm/scratch.h"
out=$(bash "$check" "$scratch/t" 2>&1); rc=$?
[ $rc -eq 1 ] || fail "comm/scratch.h including app/features/embui.h: exit $rc"
grep -q '^include-layers: comm/scratch.h:4: layer [0-9]* (comm) includes app/features/embui.h of layer [0-9]* (app/features)' <<<"$out" \
  || fail "comm/scratch.h: the file, line and layers are not named: $out"
[ "$(grep -c '^include-layers:' <<<"$out")" -eq 1 ] || fail "only comm/scratch.h is at fault: $out"

# Written relative to the file, and a sub-folder listed on a lower line than its folder.
tree
printf '#include "../app/features/embui.h"\n' > "$scratch/t/datastore/hqdatamgr.cpp"
printf '#include "comm/hostlist.h"\n' > "$scratch/t/comm/wire/wirebars.cpp"
printf '#include "comm/wire/wirequotes.h"\n' > "$scratch/t/records/quoterecs.h"
out=$(bash "$check" "$scratch/t" 2>&1); rc=$?
[ $rc -eq 1 ] || fail "three upward includes: exit $rc"
for want in 'datastore/hqdatamgr.cpp:1: layer [0-9]* (datastore) includes app/features/embui.h of layer [0-9]* (app/features)' \
            'comm/wire/wirebars.cpp:1: layer [0-9]* (comm/wire) includes comm/hostlist.h of layer [0-9]* (comm)' \
            'records/quoterecs.h:1: layer [0-9]* (records) includes comm/wire/wirequotes.h of layer [0-9]* (comm/wire)'; do
  grep -q "^include-layers: $want" <<<"$out" || fail "not reported: $want in: $out"
done

# A source in a folder that no layer names.
tree
mkdir -p "$scratch/t/gadgets"
printf 'int x;\n' > "$scratch/t/gadgets/gadget.cpp"
out=$(bash "$check" "$scratch/t" 2>&1); rc=$?
[ $rc -eq 1 ] && grep -q '^include-layers: gadgets/gadget.cpp: in no layer' <<<"$out" \
  || fail "a source outside the layers: exit $rc: $out"

# This tree.
out=$(bash "$check" "$src" 2>&1) || fail "this tree: $out"

[ $failures -eq 0 ] && echo "include layers: all cases pass"
exit $((failures > 0))
