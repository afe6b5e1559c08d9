#!/usr/bin/env python3
"""Writes the heaviest painting a user can write: the largest script (65535
bytes) of harmonic attractors, about 370 of them, each with a divergence map
of the canvas's size to compute. Usage: heaviest_script.py OUT [CATALOG]"""
import sys

ATTRACTOR = ("attractor 3\nenergy 1 1 1\nfrequency 1 1 1\nphase 0 0 0\nquality 1 1 1\n"
             "divergence harmonic\nangle 0\nfocus 0 0\noffset 0 0\nperiod 10 10\n"
             "sub-period 20 20\ndistortion 1 1\nsaturation 1\n")
LARGEST = 65535


def main():
    out = sys.argv[1]
    catalog = sys.argv[2] if len(sys.argv) > 2 else "100"
    head = "catalog# %s\ntitle Heaviest\nderivation Attractors to the last byte\npaint 1\n" % catalog
    count = (LARGEST - len(head) - len("end\n")) // len(ATTRACTOR)
    with open(out, "w") as f:
        f.write(head + ATTRACTOR * count + "end\n")


main()
