#!/usr/bin/env python3
"""Compiles every C++ snippet of the README's opening and its tallyline
section on its own, as a user who copies one would: each must name the
headers it needs. Syntax only (no link), so a snippet may declare the
functions it leaves to its reader.

Usage: readme_snippets_test.py README CXX [COMPILER FLAGS...]
"""

import os
import re
import subprocess
import sys
import tempfile

FENCE = re.compile(r"^```cpp\n(.*?)^```$", re.S | re.M)


def tallyline_text(readme):
    """The opening (up to the first section) and the tallyline section."""
    opening = readme.split("\n## ", 1)[0]
    section = re.search(r"^## tallyline\n(.*?)(?=^## )", readme, re.S | re.M)
    if section is None:
        sys.exit("FAIL: no tallyline section in the README")
    return opening + section.group(1)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    readme_path, compiler, flags = sys.argv[1], sys.argv[2], sys.argv[3:]
    with open(readme_path, encoding="utf-8") as f:
        snippets = FENCE.findall(tallyline_text(f.read()))
    if not snippets:
        sys.exit("FAIL: no C++ snippet found")
    failures = 0
    with tempfile.TemporaryDirectory() as scratch:
        for number, snippet in enumerate(snippets, 1):
            source = os.path.join(scratch, "snippet%d.cpp" % number)
            with open(source, "w", encoding="utf-8") as f:
                f.write(snippet)
            result = subprocess.run(
                [compiler, "-std=c++20", "-fsyntax-only", *flags, source],
                capture_output=True, text=True)
            if result.returncode != 0:
                failures += 1
                print("FAIL: snippet %d does not compile:\n%s\n%s" %
                      (number, snippet, result.stderr))
    if failures:
        sys.exit(1)
    print("PASS: %d snippets compile" % len(snippets))


if __name__ == "__main__":
    main()
