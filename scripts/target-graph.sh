#!/usr/bin/env bash
# Writes the dependency graph of the project's libraries and programs (CMake's graphviz output,
# without tests, benchmarks and outside packages) to docs/targets.dot and checks it: no cycle, and
# no library of a lower layer depending on one of a higher layer (the layers by folder, in
# scripts/layers.txt). Exit status 1 on a cycle or an upward edge.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${QEL_BUILD_DIR:-build}")
cat > "$build/CMakeGraphVizOptions.cmake" <<'OPT'
set(GRAPHVIZ_EXTERNAL_LIBS FALSE)
set(GRAPHVIZ_INTERFACE_LIBS FALSE)
set(GRAPHVIZ_OBJECT_LIBS FALSE)
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
set(GRAPHVIZ_IGNORE_TARGETS "^test_;^bench_;^fuzz_;_tests$;Test;^qeltest")
OPT
tmp=$(mktemp -d)
(cd "$build" && cmake --graphviz="$tmp/targets.dot" . >/dev/null)
python3 - "$tmp/targets.dot" "$build" scripts/layers.txt docs/targets.dot <<'PY'
import json, re, sys, os
dot, build, layers_file, out = sys.argv[1:]
text = open(dot).read()
names = dict(re.findall(r'"(node\d+)" \[ label = "([^"]+)"', text))
edges = [(a, b) for a, b in re.findall(r'"(node\d+)" -> "(node\d+)"', text) if a in names and b in names]
# The folder of each target: where the build keeps its objects (FOLDER/CMakeFiles/NAME.dir), of a
# folder that still has its CMakeLists.txt (one moved away leaves its objects behind).
folder = {}
for root, dirs, _ in os.walk(build):
    if os.path.basename(root) != 'CMakeFiles':
        continue
    rel = os.path.relpath(os.path.dirname(root), build)
    if rel != '.' and not os.path.exists(os.path.join(rel, 'CMakeLists.txt')):
        continue
    for d in dirs:
        if d.endswith('.dir'):
            folder.setdefault(d[:-4], rel if rel != '.' else '')
rank = {}
for i, line in enumerate(l.split('#')[0].split() for l in open(layers_file)):
    for f in line:
        rank[f] = i
def layer(path):
    # The layer of the longest listed folder that holds the path.
    parts = path.split('/')
    for n in range(len(parts), 0, -1):
        if '/'.join(parts[:n]) in rank:
            return rank['/'.join(parts[:n])]
    return None
bad = []
for a, b in edges:
    fa, fb = folder.get(names[a], ''), folder.get(names[b], '')
    la, lb = layer(fa), layer(fb)
    if la is not None and lb is not None and lb > la:
        bad.append(f'{names[a]} ({fa}) -> {names[b]} ({fb})')
# Cycles: a depth-first search over the edges.
adj = {}
for a, b in edges:
    adj.setdefault(a, []).append(b)
state, cycle = {}, []
def visit(n, path):
    state[n] = 1
    for m in adj.get(n, []):
        if state.get(m) == 1:
            cycle.append(' -> '.join(names[x] for x in path[path.index(m):] + [m]))
        elif not state.get(m):
            visit(m, path + [m])
    state[n] = 2
sys.setrecursionlimit(10000)
for n in names:
    if not state.get(n):
        visit(n, [n])
lines = ['// The project\'s libraries and programs and what each links (CMake --graphviz, without',
         '// tests, benchmarks and outside packages); scripts/target-graph.sh writes and checks it.',
         'digraph QelW {']
for n in sorted(names, key=lambda n: names[n]):
    lines.append(f'  "{names[n]}";')
for a, b in sorted(edges, key=lambda e: (names[e[0]], names[e[1]])):
    lines.append(f'  "{names[a]}" -> "{names[b]}";')
lines.append('}')
open(out, 'w').write('\n'.join(lines) + '\n')
for c in cycle: print('cycle:', c)
for e in bad: print('upward:', e)
sys.exit(1 if cycle or bad else 0)
PY
status=$?
rm -rf "$tmp"
exit $status
