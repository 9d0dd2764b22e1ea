#!/usr/bin/env bash
# The layers (scripts/layers.txt): no source or header includes one of a higher layer; the
# libraries' dependency graph has no cycle and no library linking one of a higher layer; and
# docs/targets.dot is the graph as the build states it.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/include-layers.sh
bash scripts/target-graph.sh
git diff --exit-code -- docs/targets.dot || {
  echo "10-layers: docs/targets.dot differs from the build's graph (run scripts/target-graph.sh)" >&2
  exit 1
}
