#!/usr/bin/env python3
"""Fails when a module holds AVX instructions (VEX or EVEX encoded, or wide
registers) in any function but those of the one unit built for AVX2, which
runs only after the processor has been asked; and when that unit's functions
hold none (its form is missing, so the check would prove nothing)."""
import argparse
import re
import subprocess
import sys

# Every function of the namespace lattice_avx2, templates and the unit's
# own helpers included, has a mangled name that begins so.
ALLOWED = "_ZN12lattice_avx2"
HEADER = re.compile(r"^[0-9a-f]+ <(.*)>:$")
INSN = re.compile(r"^\s+[0-9a-f]+:\s+(\S+)\s*(.*)$")


def wide(mnemonic, operands):
    # Every VEX/EVEX-encoded instruction is written with a leading v.
    return mnemonic.startswith("v") or "%ymm" in operands or "%zmm" in operands


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--objdump", default="objdump")
    ap.add_argument("module")
    args = ap.parse_args()
    text = subprocess.run([args.objdump, "-d", "--no-show-raw-insn", args.module],
                          check=True, capture_output=True, text=True).stdout
    outside = {}
    inside = 0
    function = None
    for line in text.splitlines():
        m = HEADER.match(line)
        if m:
            function = m.group(1)
            continue
        m = INSN.match(line)
        if not m or function is None or not wide(m.group(1), m.group(2)):
            continue
        if function.startswith(ALLOWED):
            inside += 1
        else:
            outside.setdefault(function, line.strip())
    for f, first in sorted(outside.items()):
        print(f"AVX instruction outside the AVX2 unit, in {f}: {first}")
    if inside == 0:
        print(f"no AVX instruction in any lattice_avx2 function of {args.module}")
    if outside or inside == 0:
        return 1
    print(f"{inside} AVX instructions, all in lattice_avx2 functions")
    return 0


if __name__ == "__main__":
    sys.exit(main())
