#!/usr/bin/env bash
# Times the renderer of two builds one after the other on the same processors
# with the same planet, and prints their rows side by side:
#
#   bench/compare-render.sh BEFORE_BUILD AFTER_BUILD [CORES]
#
# BEFORE_BUILD and AFTER_BUILD are build directories (each with
# bin/render_bench). CORES is a taskset list ("2-9"); without it every
# processor of the machine. The planet is VASK_BENCH_PLANET, else AFTER_BUILD's
# bin/vaskdata/default.vkg, for both. REPS (default 3) repetitions of each row.
#
# Both builds run the rows they share: BM_Render/1/<workers>, the planet's own
# view at 640 x 480 with "3. Normal" (2 x 2 samples, dice scale 0.5, threshold
# 1.5, buckets 20) on 1, 2, 4 and all workers (ROWS overrides the filter).
# AFTER_BUILD then runs its BM_StartView rows too when it has them (640 x 400,
# 1, 2, 4, 8 and all workers; STARTVIEW=0 leaves them out). The load average
# is printed before and after each program.
set -euo pipefail

if [ $# -lt 2 ]; then
  sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
before=$1
after=$2
cores=${3:-0-$(($(getconf _NPROCESSORS_ONLN) - 1))}
reps=${REPS:-3}
rows=${ROWS:-'^BM_Render/1/'}
planet=${VASK_BENCH_PLANET:-$after/bin/vaskdata/default.vkg}
for b in "$before" "$after"; do
  if [ ! -x "$b/bin/render_bench" ]; then
    echo "compare-render: no $b/bin/render_bench (build the target render_bench)" >&2
    exit 1
  fi
done
if [ ! -r "$planet" ]; then
  echo "compare-render: cannot read the planet $planet" >&2
  exit 1
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

run() {  # name build filter [repetitions flag]
  echo "== $1: $2, cores $cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
  VASK_BENCH_PLANET=$planet taskset -c "$cores" "$2/bin/render_bench" --benchmark_filter="$3" ${4:-} \
    --benchmark_out="$out/$1.json" --benchmark_out_format=json >"$out/$1.txt" 2>&1 ||
    { cat "$out/$1.txt" >&2; exit 1; }
  echo "   done, load $(cut -d' ' -f1-3 /proc/loadavg)"
}

run before "$before" "$rows" --benchmark_repetitions="$reps"
run after "$after" "$rows" --benchmark_repetitions="$reps"
# Its own rows carry their three repetitions.
if [ "${STARTVIEW:-1}" != 0 ] && "$after/bin/render_bench" --benchmark_list_tests | grep -q '^BM_StartView/'; then
  run startview "$after" '^BM_StartView/'
fi

python3 - "$out" <<'EOF'
import json, os, sys
out = sys.argv[1]

def medians(name):
    """Per row the median of its repetitions, or its one run."""
    path = os.path.join(out, name + ".json")
    if not os.path.exists(path):
        return {}
    rows, single = {}, {}
    for b in json.load(open(path))["benchmarks"]:
        key = b.get("run_name", b["name"])
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") == "median":
                rows[key] = b
        else:
            single[key] = b
    for key, b in single.items():
        rows.setdefault(key, b)
    return rows

def workers(key):
    parts = key.split("/")
    n = int(parts[2] if parts[0] == "BM_Render" else parts[1])
    return n or 10**6  # 0: all workers, last

def cell(b, field, fmt):
    return fmt % b[field] if b and field in b else "-"

before, after = medians("before"), medians("after")
print("\nrow | before ms | after ms | after/before | evals/ray before | after | speed-up before | after | busy share after | end share after | cpu ratio after")
for key in sorted(set(before) | set(after), key=workers):
    b, a = before.get(key), after.get(key)
    ratio = "%.3f" % (a["real_time"] / b["real_time"]) if a and b else "-"
    print(" | ".join([key, cell(b, "real_time", "%.0f"), cell(a, "real_time", "%.0f"), ratio,
                      cell(b, "evals_per_ray", "%.1f"), cell(a, "evals_per_ray", "%.1f"),
                      cell(b, "speedup", "%.2f"), cell(a, "speedup", "%.2f"),
                      cell(a, "busy_share", "%.3f"), cell(a, "end_share", "%.3f"), cell(a, "cpu_ratio", "%.3f")]))
start = medians("startview")
if start:
    print("\nrow (after only) | ms | evals/ray | speed-up | busy share | end share | cpu ratio | load")
    for key in sorted(start, key=workers):
        a = start[key]
        print(" | ".join([key, cell(a, "real_time", "%.0f"), cell(a, "evals_per_ray", "%.1f"), cell(a, "speedup", "%.2f"),
                          cell(a, "busy_share", "%.3f"), cell(a, "end_share", "%.3f"), cell(a, "cpu_ratio", "%.3f"),
                          cell(a, "load", "%.1f")]))
EOF
