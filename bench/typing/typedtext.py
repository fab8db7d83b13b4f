# SPDX-License-Identifier: GPL-3.0-or-later
"""What the typing benchmarks send and how they compare what arrived with it."""

# Printable ASCII and the windows-1252 characters that values and texts use.
CHARSET = "".join(chr(c) for c in range(0x20, 0x7F)) + "°äöüÄÖÜßéèà±µ§€"


def edit_distance(a, b):
    """Wrong, missing and extra characters between two texts (Levenshtein distance)."""
    previous = list(range(len(b) + 1))
    for i, ca in enumerate(a, 1):
        current = [i]
        for j, cb in enumerate(b, 1):
            current.append(min(previous[j] + 1, current[j - 1] + 1,
                               previous[j - 1] + (ca != cb)))
        previous = current
    return previous[-1]


def typer_start(output, default):
    """The steady-clock second at which tarvolin_typebench began typing, from its output."""
    for line in output.splitlines():
        if line.startswith("start "):
            return float(line.split()[1])
    return default
