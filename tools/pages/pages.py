#!/usr/bin/env python3
"""The module's HTML pages (resources/pages): their examples and their links.

  pages.py example PAGE    prints the painting script of PAGE's example
  pages.py links FOLDER    checks that every local link, frame and picture of
                           every page in FOLDER names a file there
"""
import html
import os
import re
import sys
from html.parser import HTMLParser


def example(path):
    """The script of the page's one <pre class="example"> block."""
    text = open(path, encoding="ascii").read()
    found = re.findall(r'<pre class="example">(.*?)</pre>', text, re.S)
    if len(found) != 1:
        raise SystemExit(f"{path}: {len(found)} examples, one expected")
    return html.unescape(found[0])


class References(HTMLParser):
    """Collects what a page refers to (links, frames, pictures, style sheets)
    and the anchors it has."""

    def __init__(self):
        super().__init__()
        self.targets = []
        self.names = set()

    def handle_starttag(self, tag, attributes):
        attributes = dict(attributes)
        for name in ("href", "src"):
            if name in attributes:
                self.targets.append((tag, attributes[name]))
        for name in ("id", "name"):
            if tag != "frame" and name in attributes:
                self.names.add(attributes[name])


def links(folder):
    pages = sorted(f for f in os.listdir(folder) if f.endswith(".html"))
    anchors, failures, checked = {}, [], 0
    # The files become resources named by their file names, written unquoted
    # in the resource script and lower case on disk when they are written out.
    for name in sorted(os.listdir(folder)):
        if not re.fullmatch(r"[a-z][a-z0-9-]*(\.[a-z0-9]+)+", name):
            failures.append(f"{name}: not a plain lower-case file name (letters, digits, \"-\", \".\")")
    parsed = {}
    for page in pages:
        parser = References()
        parser.feed(open(os.path.join(folder, page), encoding="ascii").read())
        parsed[page] = parser
        anchors[page] = parser.names
    for page in pages:
        for tag, target in parsed[page].targets:
            if re.match(r"^[a-z]+:", target) and not target.startswith("file:"):
                continue  # an address on the web
            checked += 1
            name, _, anchor = target.partition("#")
            name = name or page
            if "/" in name or "\\" in name or name.startswith("."):
                failures.append(f"{page}: {target} is not a plain file name of the same folder")
            elif not os.path.isfile(os.path.join(folder, name)):
                failures.append(f"{page}: <{tag}> {target}: no file {name}")
            elif anchor and anchor not in anchors.get(name, set()):
                failures.append(f"{page}: {target}: no anchor {anchor} in {name}")
    for failure in failures:
        print("FAIL:", failure)
    print(f"pages: {len(pages)} pages, {checked} local links, frames and pictures, {len(failures)} missing")
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "example":
        sys.stdout.write(example(sys.argv[2]))
    elif len(sys.argv) == 3 and sys.argv[1] == "links":
        sys.exit(links(sys.argv[2]))
    else:
        sys.exit(__doc__)
