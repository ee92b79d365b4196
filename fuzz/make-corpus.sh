#!/usr/bin/env bash
# Rewrites the seed corpora under fuzz/corpus/ from the project's own writers.
# Usage: fuzz/make-corpus.sh [build directory]   (default: build/)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${1:-$here/../build}"
cmake --build "$build" --target fuzz_make_corpus fuzz_make_archive_corpus fuzz_make_settings_corpus fuzz_make_app_block_corpus
VASK_PLUGIN_DIR="$build/plugins" "$build/bin/fuzz_make_corpus" "$here/corpus"
"$build/bin/fuzz_make_archive_corpus" "$here/corpus"
"$build/bin/fuzz_make_settings_corpus" "$here/corpus" "$here/../resources"
"$build/bin/fuzz_make_app_block_corpus" "$here/corpus"
"$here/make-image-script-corpus.sh" "$here/corpus"
du -sh "$here/corpus"
