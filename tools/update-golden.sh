#!/usr/bin/env bash
# Regenerates the golden replays under tests/golden/ from the program as it is now. Run it only
# after a change that alters a screen on purpose, look at what changed (git diff --stat,
# the PNGs), and say why in the commit.
#
#   tools/update-golden.sh            every golden replay
#   tools/update-golden.sh NAME...    only those named (a new one, say), the others left alone
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target golden_replay_test velmorance-replay demo-data >/dev/null
filter=()
if [ $# -gt 0 ]; then
  names=()
  for name in "$@"; do names+=("Replays/Golden.EveryCaptureMatches/${name//-/_}"); done
  filter=(--gtest_filter="$(IFS=:; echo "${names[*]}")")
fi
VELMORANCE_GOLDEN_UPDATE=1 build/golden_replay_test "${filter[@]}"
