#!/usr/bin/env bash
# Checks the sources' includes against the layers of scripts/layers.txt: a source or header of a
# layer includes only headers of its own layer or a lower one. Every source outside tests/ and
# bench/ must lie in a folder of a layer. Prints one line per fault (file, line, both layers) and
# exits with 1 when there is one. Usage: include-layers.sh [TREE] (default: this tree).
set -euo pipefail
tree=$(realpath "${1:-$(dirname "$0")/..}")
python3 - "$tree" <<'PY'
import os, re, sys
tree = sys.argv[1]
rank, names = {}, []
for line in open(os.path.join(tree, 'scripts/layers.txt')):
    folders = line.split('#')[0].split()
    if not folders:
        continue
    for f in folders:
        rank[f] = len(names)
    names.append(folders[0])
def layer(path):
    # The longest listed folder that holds the path.
    parts = path.split('/')
    for n in range(len(parts) - 1, 0, -1):
        folder = '/'.join(parts[:n])
        if folder in rank:
            return folder
    return None
source = re.compile(r'\.(h|hpp|c|cc|cpp|inc)$')
include = re.compile(r'\s*#\s*include\s*"([^"]+)"')
skip_top = {'tests', 'bench'}
faults = []
for root, dirs, files in os.walk(tree):
    rel_root = os.path.relpath(root, tree)
    if rel_root == '.':
        rel_root = ''
        # Build folders, hidden folders and the suites are not layers.
        dirs[:] = [d for d in dirs if d not in skip_top and not d.startswith(('.', 'build'))]
    dirs[:] = [d for d in dirs if not os.path.exists(os.path.join(root, d, 'CMakeCache.txt'))]
    dirs.sort()
    for name in sorted(files):
        if not source.search(name) or not rel_root:
            continue
        path = f'{rel_root}/{name}'
        own = layer(path)
        if own is None:
            faults.append(f'{path}: in no layer of scripts/layers.txt')
            continue
        with open(os.path.join(root, name), encoding='utf-8', errors='replace') as f:
            for no, text in enumerate(f, 1):
                m = include.match(text)
                if not m:
                    continue
                inc = m.group(1)
                near = os.path.normpath(os.path.join(rel_root, inc))
                target = near if os.path.exists(os.path.join(tree, near)) else inc
                theirs = layer(target)
                if theirs is not None and rank[theirs] > rank[own]:
                    faults.append(f'{path}:{no}: layer {rank[own] + 1} ({own}) includes {target} '
                                  f'of layer {rank[theirs] + 1} ({theirs}), a higher one')
for fault in faults:
    print('include-layers:', fault)
sys.exit(1 if faults else 0)
PY
