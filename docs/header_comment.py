#!/usr/bin/env python3
"""The opening comment of a header: `// <path>: one sentence.`, then, if
needed, a short why; a header under detail/ also says
`// Internal: not part of the public interface.`

  header_comment.py filter FILE      FILE as Doxygen reads it: the opening
                                     comment becomes the file's documentation
  header_comment.py check DIR...     fails, naming each header under the
                                     include folders DIR that breaks the form
                                     or leaves a public concept undocumented
"""

import pathlib
import re
import sys

OPENING = re.compile(r"^// (\S+\.hpp): (\S.*)$")
INTERNAL = "// Internal: not part of the public interface."
CONCEPT = re.compile(r"^\s*concept\s+(\w+)\s*=")
# `namespace detail {` or `namespace lib::detail {`, and its closing line.
DETAIL_OPEN = re.compile(r"^namespace (\w+::)*detail \{")
DETAIL_CLOSE = re.compile(r"^\}  // namespace (\w+::)*detail$")


def opening_block(lines):
    """The lines of the comment the header starts with."""
    block = []
    for line in lines:
        if not line.startswith("//"):
            break
        block.append(line)
    return block


def filtered(text):
    # Line for line, so that Doxygen's warnings keep their line numbers.
    lines = text.split("\n")
    match = OPENING.match(lines[0]) if lines else None
    if not match:
        return text
    sentence = match.group(2)
    # `\file` closes the line: what follows it on its line would be read as
    # the file's name, unlike the sentence.
    lines[0] = f"/// {sentence[0].upper()}{sentence[1:]} \\file"
    for i in range(1, len(opening_block(lines))):
        # An example, indented by two in the comment, becomes a code block.
        code = lines[i].startswith("//   ")
        lines[i] = "/" + lines[i].replace("//", "//  ", 1) if code else "/" + lines[i]
    return "\n".join(lines)


def problems(include_dir, header):
    path = header.relative_to(include_dir).as_posix()
    lines = header.read_text(encoding="utf-8").split("\n")
    match = OPENING.match(lines[0]) if lines else None
    if not match or match.group(1) != path:
        return [f"does not start with '// {path}: ' and one sentence"]
    block = opening_block(lines)
    found = []
    # The sentence may wrap onto the next lines of the comment.
    prose = " ".join([match.group(2)] + [line[2:].strip() for line in block[1:]])
    if "." not in prose:
        found.append("its opening sentence does not end")
    internal = "/detail/" in f"/{path}"
    if internal and INTERNAL not in block:
        found.append(f"is internal but does not say '{INTERNAL}'")
    if not internal:
        found += undocumented_concepts(lines)
    return found


def undocumented_concepts(lines):
    # Doxygen does not warn of a concept without documentation, so this does.
    found = []
    in_detail = False
    for i, line in enumerate(lines):
        if DETAIL_OPEN.match(line):
            in_detail = True
        elif DETAIL_CLOSE.match(line):
            in_detail = False
        match = CONCEPT.match(line)
        if match and not in_detail and not (i >= 2 and lines[i - 2].lstrip().startswith("///")):
            found.append(f"declares the concept {match.group(1)} (line {i + 1}) without a /// comment")
    return found


def check(include_dirs):
    failed = False
    for include_dir in map(pathlib.Path, include_dirs):
        for header in sorted(include_dir.rglob("*.hpp")):
            for problem in problems(include_dir, header):
                print(f"{header}:1: error: the header {problem}", file=sys.stderr)
                failed = True
    return 1 if failed else 0


def main(argv):
    if len(argv) == 3 and argv[1] == "filter":
        sys.stdout.write(filtered(pathlib.Path(argv[2]).read_text(encoding="utf-8")))
        return 0
    if len(argv) >= 3 and argv[1] == "check":
        return check(argv[2:])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
