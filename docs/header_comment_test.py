#!/usr/bin/env python3
"""What the reference's header check rejects, and what its filter hands Doxygen."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).with_name("header_comment.py")

GOOD = """// lib/good.hpp: a header that says what it holds.
//
// Why it holds it, in a line or two.
//
//   lib::use(1);  // an example
#pragma once

namespace lib {

/// A documented concept.
template <class T>
concept Known = true;

namespace detail {
template <class T>
concept Hidden = true;
}  // namespace detail

}  // namespace lib

namespace lib::detail {
template <class T>
concept AlsoHidden = true;
}  // namespace lib::detail

namespace lib {
/// A public concept after a detail namespace.
template <class T>
concept Later = true;
}  // namespace lib
"""

INTERNAL = """// lib/detail/inner.hpp: the part users never name.
// Internal: not part of the public interface.
#pragma once
"""


def check(files):
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            path = pathlib.Path(root, name)
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
        run = subprocess.run([sys.executable, SCRIPT, "check", root], capture_output=True,
                             text=True)
        return run.returncode, run.stderr


class Check(unittest.TestCase):
    def test_headers_in_form_pass(self):
        self.assertEqual(check({"lib/good.hpp": GOOD, "lib/detail/inner.hpp": INTERNAL}), (0, ""))

    def test_each_break_of_the_form_fails_naming_the_header(self):
        cases = {
            "no opening sentence": ("lib/a.hpp", "// lib/a.hpp\n//\n// Text.\n#pragma once\n"),
            "another path": ("lib/a.hpp", "// lib/b.hpp: the wrong name.\n#pragma once\n"),
            "an unfinished sentence": ("lib/a.hpp", "// lib/a.hpp: no full stop\n#pragma once\n"),
            "internal, unsaid": ("lib/detail/a.hpp", "// lib/detail/a.hpp: inner.\n#pragma once\n"),
            "an undocumented concept": (
                "lib/a.hpp", "// lib/a.hpp: a concept.\ntemplate <class T>\nconcept C = true;\n"),
            "an undocumented concept after a detail namespace": (
                "lib/a.hpp", "// lib/a.hpp: a concept.\nnamespace lib::detail {\n}  // namespace "
                "lib::detail\ntemplate <class T>\nconcept C = true;\n"),
        }
        for name, (path, text) in cases.items():
            with self.subTest(name):
                code, errors = check({"lib/good.hpp": GOOD, path: text})
                self.assertEqual(code, 1)
                self.assertRegex(errors, rf"{path}:1: error: ")
                self.assertNotIn("good.hpp", errors)


class Filter(unittest.TestCase):
    def filtered(self, text):
        with tempfile.NamedTemporaryFile("w", suffix=".hpp", encoding="utf-8") as header:
            header.write(text)
            header.flush()
            return subprocess.run([sys.executable, SCRIPT, "filter", header.name],
                                  capture_output=True, text=True, check=True).stdout

    def test_the_opening_comment_becomes_the_files_documentation(self):
        lines = self.filtered(GOOD).split("\n")
        self.assertEqual(lines[:5], [
            "/// A header that says what it holds. \\file",
            "///",
            "/// Why it holds it, in a line or two.",
            "///",
            "///     lib::use(1);  // an example",
        ])
        # Line for line, so that warnings point at the header's own lines.
        self.assertEqual(lines[5:], GOOD.split("\n")[5:])

    def test_a_header_out_of_form_passes_unchanged(self):
        text = "// Some other opening.\n#pragma once\n"
        self.assertEqual(self.filtered(text), text)


if __name__ == "__main__":
    unittest.main()
