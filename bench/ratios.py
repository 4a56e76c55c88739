#!/usr/bin/env python3
"""Runs a benchmark program and prints each benchmark's time as a ratio to the reference of its group.

A group is the name up to its first "_"; its reference is the benchmark whose name ends with "_reference".
Counters are printed as they are; with repetitions the medians are shown. Usage:
  bench/ratios.py build/bench/bench_recordset_parse [benchmark args]
  bench/ratios.py build/bench/bench_recordset_connection --benchmark_repetitions=5 \
      --benchmark_enable_random_interleaving=true
"""
import json
import subprocess
import sys


STANDARD_KEYS = {"name", "family_index", "per_family_instance_index", "run_name", "run_type", "repetitions",
                 "repetition_index", "threads", "iterations", "real_time", "cpu_time", "time_unit",
                 "bytes_per_second", "items_per_second", "aggregate_name", "aggregate_unit", "label"}


def main():
    out = subprocess.run(sys.argv[1:] + ["--benchmark_format=json"], check=True, capture_output=True, text=True)
    benchmarks = json.loads(out.stdout)["benchmarks"]
    # With repetitions, the medians stand for each benchmark.
    runs = [b for b in benchmarks if b.get("aggregate_name") == "median"] or benchmarks

    def base(b):
        return b["name"].split("/")[0]

    def group(b):
        return base(b).split("_")[0]

    references = {group(b): b for b in runs if base(b).endswith("_reference")}
    for b in runs:
        ref = references.get(group(b))
        line = f'{b["name"]:<45} {b["real_time"]:10.2f} {b["time_unit"]}'
        if ref and ref is not b:
            line += f'   {b["real_time"] / ref["real_time"]:.2f} x {ref["name"]}'
        for k, v in b.items():
            if k not in STANDARD_KEYS and isinstance(v, (int, float)):
                line += f"   {k}={v:.3g}"
        print(line)


if __name__ == "__main__":
    main()
