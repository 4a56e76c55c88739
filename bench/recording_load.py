#!/usr/bin/env python3
"""Load and unload of generated recording files, side by side with Python's csv module merely splitting the same
file into fields and with `wc -l` counting its lines, measured in turns in one run and printed as ratios."""

import argparse
import csv
import json
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

MATCHES = [
    ("90 minutes at 10 ticks/s", "match54000.fvr", ["--minutes", "90", "--ticks-per-second", "10"]),
    ("9 minutes at 10 ticks/s", "match5400.fvr", ["--minutes", "9", "--ticks-per-second", "10"]),
]


# CPU time throughout: the machine is shared, and time spent waiting for the processor is nobody's load time.
def csv_split_seconds(path):
    start = time.process_time()
    with open(path, newline="", encoding="latin-1") as f:
        for _ in csv.reader(f):
            pass
    return time.process_time() - start


def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def wc_seconds(path):
    start = children_cpu()
    subprocess.run(["wc", "-l", path], check=True, stdout=subprocess.DEVNULL)
    return children_cpu() - start


def run_bench(bench, path, min_time, pattern):
    out = subprocess.run([bench, "--benchmark_format=json", f"--benchmark_min_time={min_time}",
                          f"--benchmark_filter={pattern}"], check=True, capture_output=True, text=True,
                         env=dict(os.environ, FV_BENCH_RECORDING=path)).stdout
    return {b["name"].split("/")[0]: b for b in json.loads(out)["benchmarks"]}


def measure(bench, path, rounds):
    """Per round: the steady load and unload (Google Benchmark's repeated iterations), the first load in a fresh
    process, the cost of fresh memory, then the csv split and wc -l of the same file."""
    rows = []
    for _ in range(rounds):
        steady = run_bench(bench, path, 1, "BM_Load|BM_Unload")
        first = run_bench(bench, path, 0.01, "BM_Load")["BM_Load"]
        pages = run_bench(bench, path, 0.2, "BM_FreshPages")["BM_FreshPages"]
        load, unload = steady["BM_Load"], steady["BM_Unload"]
        rows.append({
            "load": load["cpu_time"] / 1000, "unload": unload["cpu_time"] / 1000,
            "first": first["cpu_time"] / 1000, "first_peak": first["peak_bytes_per_player_tick"],
            "page_us": pages["cpu_time"] * 1000 / pages["pages"],
            "peak": load["peak_bytes_per_player_tick"], "player_ticks": int(load["player_ticks"]),
            "csv": csv_split_seconds(path), "wc": wc_seconds(path)})
    return rows


def report(title, path, rows, with_targets):
    size_mb = os.path.getsize(path) / 1e6
    med = {key: statistics.median(r[key] for r in rows) for key in rows[0]}
    # Ratios within each round, then their median: the machine's load changes between rounds more than within one.
    ratio = lambda f: statistics.median(f(r) for r in rows)
    csv_ratio = ratio(lambda r: r["csv"] / r["load"])
    first_ratio = ratio(lambda r: r["csv"] / r["first"])
    wc_ratio = ratio(lambda r: r["load"] / r["wc"])
    unload_ratio = ratio(lambda r: r["unload"] / r["load"])
    peak = max(max(r["peak"], r["first_peak"]) for r in rows)
    print(f"{title}: {path}")
    print(f"  {size_mb:.1f} MB, {rows[0]['player_ticks']:,} player-ticks, {len(rows)} rounds, CPU time, medians")
    print(f"  load {med['load'] * 1000:.0f} ms ({size_mb / med['load']:.0f} MB/s), first load in a fresh process "
          f"{med['first'] * 1000:.0f} ms, unload {med['unload'] * 1000:.1f} ms")
    print(f"  csv split {med['csv'] * 1000:.0f} ms, wc -l {med['wc'] * 1000:.0f} ms, "
          f"fresh memory {med['page_us']:.2f} us a page")
    checks = [
        ("load vs csv split", f"{csv_ratio:.2f}x faster", csv_ratio >= 3, "at least 3x"),
        ("first load vs csv split", f"{first_ratio:.2f}x faster", None, ""),
        ("load vs wc -l", f"{wc_ratio:.2f}x the time", None, ""),
        ("unload / load", f"{unload_ratio:.3f}", unload_ratio <= 0.2, "at most 0.2"),
        ("peak heap per player-tick", f"{peak:.1f} bytes", peak <= 80, "at most 80"),
    ]
    missed = False
    for name, value, ok, target in checks:
        verdict = "" if ok is None or not with_targets else ("  meets " if ok else "  MISSES ") + target
        missed |= bool(with_targets and ok is False)
        print(f"  {name:28} {value}{verdict}")
    return not missed


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", default=os.path.join(ROOT, "build"), help="the build folder")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--keep", help="write the generated matches into this folder and keep them")
    args = parser.parse_args()
    generator = os.path.join(args.build, "tools", "fvmatchgen", "fvmatchgen")
    bench = os.path.join(args.build, "bench", "recording_load_bench")
    for program in (generator, bench):
        if not os.access(program, os.X_OK):
            sys.exit(f"{program} is missing: build first (cmake --build {args.build})")
    with tempfile.TemporaryDirectory() as scratch:
        folder = args.keep or scratch
        os.makedirs(folder, exist_ok=True)
        ok = True
        for i, (title, name, options) in enumerate(MATCHES):
            path = os.path.join(folder, name)
            subprocess.run([generator, *options, path], check=True, stdout=subprocess.DEVNULL)
            ok &= report(title, path, measure(bench, path, args.rounds), with_targets=i == 0)
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
