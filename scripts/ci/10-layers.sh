#!/usr/bin/env bash
# The libraries' dependency graph of the main build: no cycle, no library linking one of a higher
# layer (scripts/layers.txt), and docs/targets.dot as the build states it.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/target-graph.sh
git diff --exit-code -- docs/targets.dot || {
  echo "10-layers: docs/targets.dot differs from the build's graph (run scripts/target-graph.sh)" >&2
  exit 1
}
