#!/usr/bin/env python3
"""Builds the Release benchmarks and runs them all, printing each figure as a ratio with its goal and whether it
meets it. Every ratio is taken between figures measured side by side in the same run, in turns, on this machine:
  bench/run_all.py [--build build-rel] [--rounds 5] [--skip-build] [--only recording|parsing|viewer ...]
Exits 1 when a figure misses its goal."""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

# CPU time throughout for the recording: the machine is shared, and waiting for the processor is nobody's load.
from recording_load import csv_split_seconds, wc_seconds

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TARGETS = ["fvmatchgen", "recording_load_bench", "bench_recordset_parse", "bench_recordset_connection",
           "bench_viewer"]

# The recording shapes: the generator's own full-precision coordinates, and the same match written with two
# decimals; the short 9-minute file tells whether the load stays linear in the file's size.
RECORDINGS = [
    ("90 min, 17 digits", "full.fvr", ["--minutes", "90"]),
    ("90 min, 2 decimals", "short.fvr", ["--minutes", "90", "--decimals", "2"]),
    ("9 min, 2 decimals", "short9.fvr", ["--minutes", "9", "--decimals", "2"]),
]

results = []


def judge(name, text, goal, ok):
    results.append(ok)
    verdict = "" if ok is None else ("meets" if ok else "misses")
    print(f"  {name:44} {text:>14}   {goal:22} {verdict}")


def build(folder):
    # ccache where it is installed; an empty launcher also clears one that an earlier configure left in the cache.
    launcher = shutil.which("ccache") or ""
    subprocess.run(["cmake", "-S", ROOT, "-B", folder, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                    f"-DCMAKE_CXX_COMPILER_LAUNCHER={launcher}", f"-DCMAKE_C_COMPILER_LAUNCHER={launcher}",
                    "-DFV_TESTS=OFF"],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", folder, "-j3", "--target", *TARGETS], check=True, stdout=subprocess.DEVNULL)


def run_json(program, *args, env=None):
    out = subprocess.run([program, "--benchmark_format=json", *args], check=True, capture_output=True, text=True,
                         env=dict(os.environ, **(env or {}))).stdout
    return json.loads(out)["benchmarks"]


def short_name(name):
    """The benchmark's name with its arguments, without how it was run ("QueryAnswer_ZolRecordSet",
    "ScreenUpdate/pseudo3D:1")."""
    how = ("min_time:", "iterations:", "repeats:", "manual_time", "real_time")
    return "/".join(part for part in name.split("/") if not part.startswith(how))


def medians(benchmarks):
    """The median of each benchmark's repetitions (or its only run), by short name."""
    runs = [b for b in benchmarks if b.get("aggregate_name") == "median"] or \
        [b for b in benchmarks if b.get("run_type") != "aggregate"]
    return {short_name(b.get("run_name", b["name"])): b for b in runs}


def first_load(bench, path):
    """The first load in a fresh process: one iteration of the load benchmark."""
    b = run_json(bench, "--benchmark_filter=^BM_Load/", "--benchmark_min_time=0.001",
                 env={"FV_BENCH_RECORDING": path})[0]
    return b["cpu_time"] / 1000, b["peak_bytes_per_player_tick"], int(b["player_ticks"])


def recording(folder, scratch, rounds):
    generator = os.path.join(folder, "tools", "fvmatchgen", "fvmatchgen")
    bench = os.path.join(folder, "bench", "recording_load_bench")
    per_byte = {}
    pages = run_json(bench, "--benchmark_filter=BM_FreshPages", "--benchmark_min_time=0.2")[0]
    # Every page a first load fills is new to the process: what that costs here explains much of its time.
    judge("fresh memory, CPU time per page", f"{pages['cpu_time'] * 1000 / pages['pages']:.2f} us", "", None)
    for title, name, options in RECORDINGS:
        path = os.path.join(scratch, name)
        subprocess.run([generator, *options, path], check=True, stdout=subprocess.DEVNULL)
        rows = []
        for _ in range(rounds):
            load, peak, ticks = first_load(bench, path)
            rows.append({"load": load, "peak": peak, "ticks": ticks, "csv": csv_split_seconds(path),
                         "wc": wc_seconds(path)})
        size = os.path.getsize(path)
        # The fastest round of each: on a shared machine the noise only ever adds time, and it strikes the longer
        # runs more often than wc's few milliseconds, so medians of ratios lean on chance.
        load, csv, wc = (min(r[k] for r in rows) for k in ("load", "csv", "wc"))
        per_byte[name] = load / size
        print(f"Recording load, {title}: {size / 1e6:.1f} MB, {rows[0]['ticks']:,} player-ticks, first load in a "
              f"fresh process {load * 1000:.0f} ms, csv split {csv * 1000:.0f} ms, wc -l {wc * 1000:.0f} ms (CPU, "
              f"fastest of {rounds}; medians {statistics.median(r['load'] for r in rows) * 1000:.0f}, "
              f"{statistics.median(r['csv'] for r in rows) * 1000:.0f}, "
              f"{statistics.median(r['wc'] for r in rows) * 1000:.0f} ms)")
        if name == "short9.fvr":
            ratio = per_byte["short.fvr"] / per_byte["short9.fvr"]
            judge("load per byte, 90 min / 9 min", f"{ratio:.2f}x", "at most 1.5x (linear)", ratio <= 1.5)
            continue
        peak = max(r["peak"] for r in rows)
        judge("load vs csv split", f"{csv / load:.2f}x faster", "at least 3x", csv / load >= 3)
        judge("load vs wc -l", f"{load / wc:.2f}x", "at most 10x", load / wc <= 10)
        judge("peak heap per player-tick", f"{peak:.1f} bytes", "at most 80 bytes", peak <= 80)


def interleaved(rounds):
    return [f"--benchmark_repetitions={rounds}", "--benchmark_enable_random_interleaving=true"]


def parsing(folder, rounds):
    runs = medians(run_json(os.path.join(folder, "bench", "bench_recordset_parse"), *interleaved(rounds)))
    print("Answer parsing into fields and rows, against pugixml's parse of the same bytes (medians):")
    for shape in ("QueryAnswer", "ShortAnswer"):
        ours, ref = runs[f"{shape}_ZolRecordSet"], runs[f"{shape}_pugixml_reference"]
        ratio = ours["real_time"] / ref["real_time"]
        judge(f"{shape} ({ours['answer_MB']:.1f} MB): {ours['real_time']:.1f} ms", f"{ratio:.2f}x", "at most 0.3x",
              ratio <= 0.3)
    runs = medians(run_json(os.path.join(folder, "bench", "bench_recordset_connection"), *interleaved(rounds)))
    ours, ref = runs["LargeAnswer_ExecuteQuery"], runs["LargeAnswer_QTcpSocket_reference"]
    ratio = ours["real_time"] / ref["real_time"]
    print("ExecuteQuery of the 10,000-row answer, against a bare socket reading it from the same server:")
    judge(f"ExecuteQuery: {ours['real_time']:.1f} ms", f"{ratio:.2f}x", "at most 1.5x", ratio <= 1.5)
    share = runs["DelayedAnswer_ExecuteQuery"]["cpu_share_of_one_core"]
    judge("CPU while the server delays its answer", f"{share * 100:.2f} %", "of one core", None)


def viewer(folder, rounds):
    runs = medians(run_json(os.path.join(folder, "bench", "bench_viewer"), *interleaved(rounds)))
    print("Viewer, the demo match offscreen, as a share of the fastest timer interval (6 ms):")
    for view, arg in (("strategic", 0), ("pseudo-3-D", 1)):
        painted = runs[f"ScreenUpdate_painted/pseudo3D:{arg}"]["median_share_of_6ms"]
        alone = runs[f"ScreenUpdate/pseudo3D:{arg}"]["median_share_of_6ms"]
        judge(f"{view}: ScreenUpdate with its paint", f"{painted:.3f}", "at most 1/6 (0.167)",
              painted <= 1 / 6)
        judge(f"{view}: ScreenUpdate alone", f"{alone:.3f}", "", None)
        rate = runs[f"TickRate_fastest/pseudo3D:{arg}"]["achieved_share_of_nominal_rate"]
        judge(f"{view}: tick rate at the fastest speed", f"{rate:.2f}", "of the nominal rate", None)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(ROOT, "build-rel"), help="the Release build folder")
    parser.add_argument("--rounds", type=int, default=5, help="rounds, or repetitions, of each figure")
    parser.add_argument("--skip-build", action="store_true", help="use the build folder as it is")
    parser.add_argument("--only", choices=["recording", "parsing", "viewer"], action="append",
                        help="run only these parts (repeatable)")
    args = parser.parse_args()
    parts = args.only or ["recording", "parsing", "viewer"]
    if not args.skip_build:
        build(args.build)
    print(f"load average {os.getloadavg()[0]:.2f} at the start, {os.cpu_count()} cores")
    if "recording" in parts:
        with tempfile.TemporaryDirectory() as scratch:
            recording(args.build, scratch, args.rounds)
    if "parsing" in parts:
        parsing(args.build, args.rounds)
    if "viewer" in parts:
        viewer(args.build, args.rounds)
    print(f"load average {os.getloadavg()[0]:.2f} at the end")
    missed = results.count(False)
    print(f"{results.count(True)} goals met, {missed} missed")
    sys.exit(1 if missed else 0)


if __name__ == "__main__":
    main()
