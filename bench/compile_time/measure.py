#!/usr/bin/env python3
"""Measures what it costs to compile a translation unit that uses one of the
libraries, against the same job with a peer and against baselines.

    measure.py [--build DIR] [--rounds N] [--cxx CXX] [--cpu N] [TU.cpp ...]

The units: arraywire_vector.cpp (encode + decode one std::vector<int32_t>),
arraywire_record.cpp (derive one two-field record codec, encode + decode a
std::vector of it), cereal_vector.cpp and cereal_record.cpp (the same jobs
with cereal; they need Debian's libcereal-dev, and are left out with a note
when it is missing), tallyline_bar.cpp (renders one bar), empty.cpp, and for
each library unit one generated unit that includes only the standard headers
that unit and the library headers it reaches include. Extra units given on
the command line are timed too, with the tree's include paths.

Every round compiles each unit once (`CXX -std=c++20 -O2 -c`), starting one
unit further along each round so that no unit always runs first; the report
gives each unit's median wall time, its preprocessed size and its ratios to
cereal's unit of the same job (cereal_vector for units of no other job) and
to the empty one. DIR is a configured build tree (default
build/default), which holds the libraries' generated headers. Pin it to a
CPU (--cpu, through taskset) on a shared machine. A benchmark: it asserts
nothing about the times.
"""

import argparse
import pathlib
import re
import statistics
import subprocess
import sys
import tempfile
import time

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
LIBRARIES = ["tallyline", "arraywire", "unitwrap", "fieldfold"]
LAYERS = ["serial", "vec", "retain", "generics", "algebra", "functors"]
STANDARD_HEADER = re.compile(r"^\s*#\s*include\s*<([a-z_0-9]+)>", re.MULTILINE)
CEREAL_HEADER = pathlib.Path("/usr/include/cereal/cereal.hpp")
CEREAL_UNITS = ["cereal_vector", "cereal_record"]


def cereal_peer(name):
    """The cereal unit that does the same job as unit `name`."""
    job = name.split(":")[0].rsplit("_", 1)[-1]
    return f"cereal_{job}" if f"cereal_{job}" in CEREAL_UNITS else "cereal_vector"


def include_dirs(build):
    dirs = [ROOT / lib / "include" for lib in LIBRARIES]
    dirs += [ROOT / "platform" / layer / "include" for layer in LAYERS]
    dirs += [build / lib / "include" for lib in LIBRARIES]
    return [f"-I{d}" for d in dirs]


def standard_headers(cxx, flags, unit):
    """The standard headers that `unit` and the tree's headers it reaches
    include by name."""
    shown = subprocess.run([cxx, *flags, "-H", "-fsyntax-only", str(unit)],
                           capture_output=True, text=True, check=True).stderr
    sources = {unit.resolve()}
    for line in shown.splitlines():
        m = re.match(r"^\.+ (.+)$", line)
        if m:
            path = pathlib.Path(m.group(1)).resolve()
            if ROOT in path.parents:
                sources.add(path)
    names = set()
    for source in sources:
        names.update(STANDARD_HEADER.findall(source.read_text(encoding="utf-8")))
    return sorted(names)


def preprocessed_lines(cxx, flags, unit):
    out = subprocess.run([cxx, *flags, "-E", "-P", str(unit)], capture_output=True, text=True,
                         check=True).stdout
    return out.count("\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", type=pathlib.Path, default=ROOT / "build" / "default")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--cxx", default="g++")
    parser.add_argument("--cpu", type=int)
    parser.add_argument("extra", nargs="*", type=pathlib.Path)
    args = parser.parse_args()
    build = args.build.resolve()
    if not (build / "arraywire" / "include" / "arraywire" / "export.hpp").exists():
        sys.exit(f"{build} holds no configured tree: run `cmake --preset default` first")

    flags = ["-std=c++20", "-O2", *include_dirs(build)]
    with tempfile.TemporaryDirectory(prefix="compile-time-") as scratch:
        report(args, flags, pathlib.Path(scratch))
    return 0


def report(args, flags, scratch):
    units = [("empty", HERE / "empty.cpp")]
    for name in ["arraywire_vector", "arraywire_record", "tallyline_bar"]:
        unit = HERE / f"{name}.cpp"
        baseline = scratch / f"{name}_standard_headers.cpp"
        baseline.write_text("".join(f"#include <{h}>\n"
                                    for h in standard_headers(args.cxx, flags, unit)))
        units += [(name, unit), (f"{name}: standard headers only", baseline)]
    if CEREAL_HEADER.exists():
        units += [(name, HERE / f"{name}.cpp") for name in CEREAL_UNITS]
    else:
        print("cereal is not installed (apt-get install libcereal-dev): no cereal unit\n")
    units += [(unit.stem, unit.resolve()) for unit in args.extra]

    pin = ["taskset", "-c", str(args.cpu)] if args.cpu is not None else []
    times = {name: [] for name, _ in units}
    for round_ in range(args.rounds):
        for i in range(len(units)):
            name, unit = units[(i + round_) % len(units)]
            start = time.perf_counter()
            subprocess.run([*pin, args.cxx, *flags, "-c", str(unit), "-o", str(scratch / "unit.o")],
                           check=True)
            times[name].append(time.perf_counter() - start)

    median = {name: statistics.median(seconds) for name, seconds in times.items()}
    pinned = f", pinned to CPU {args.cpu}" if pin else ""
    print(f"{args.cxx} -std=c++20 -O2 -c: medians of {args.rounds} alternating rounds{pinned}\n")
    print(f"{'translation unit':<42} {'median':>8} {'min-max':>13} {'lines':>8} "
          f"{'/cereal':>8} {'/empty':>7}")
    for name, unit in units:
        spread = f"{min(times[name]):.2f}-{max(times[name]):.2f}"
        cereal = median.get(cereal_peer(name))
        vs_cereal = f"{median[name] / cereal:.2f}" if cereal else "-"
        print(f"{name:<42} {median[name]:>7.2f}s {spread:>13} "
              f"{preprocessed_lines(args.cxx, flags, unit):>8} {vs_cereal:>8} "
              f"{median[name] / median['empty']:>7.2f}")


if __name__ == "__main__":
    sys.exit(main())
