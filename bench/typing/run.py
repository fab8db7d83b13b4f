#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Typing throughput: characters per second delivered complete and in order into a plain X
client, Tarvolin's keystroke output next to `xdotool type --delay 0`, on the us and de layouts,
with the count of wrong or missing characters (edit distance to the text sent).

    bench/typing/run.py [BUILD_DIR]      (default: the build folder of HACKING.md, build/)

Needs Xvfb, setxkbmap and xdotool; builds nothing: build the targets tarvolin_typebench and
key_receiver first. Prints figures; it is not a test."""

import os
import random
import subprocess
import sys
import tempfile
import time

from typedtext import CHARSET, edit_distance, typer_start

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(ROOT, "build")
TYPER = os.path.join(BUILD, "bench", "typing", "tarvolin_typebench")
RECEIVER = os.path.join(BUILD, "tests", "keyboard", "key_receiver")
LENGTH = 2000
SETTLE = 2.0  # seconds without a new character that end a run


def start_xvfb():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-noreset",
         "-screen", "0", "1280x1024x24"],
        pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    return server, ":" + number




def run_one(env, workdir, text, command, own_start):
    log = os.path.join(workdir, "received")
    for suffix in ("", ".ready", ".caps"):
        if os.path.exists(log + suffix):
            os.remove(log + suffix)
    receiver = subprocess.Popen([RECEIVER, log], env=env)
    while not os.path.exists(log + ".ready"):
        time.sleep(0.005)
    expected_bytes = len(text.encode("utf-8"))
    start = time.monotonic()
    typer = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, text=True)
    size, last_change = 0, time.monotonic()
    while True:
        current = os.path.getsize(log)
        now = time.monotonic()
        if current != size:
            size, last_change = current, now
        if size >= expected_bytes and typer.poll() is not None:
            break
        if now - last_change > SETTLE:
            break
        time.sleep(0.001)
    output = typer.communicate()[0]
    if own_start:
        start = typer_start(output, start)
    receiver.terminate()
    receiver.wait()
    with open(log, encoding="utf-8", errors="replace") as f:
        received = f.read()
    # The text's length over the time to its last character: wrong keys (a "<?>" is three
    # characters) do not make a typer look faster.
    seconds = last_change - start
    return len(text) / seconds if seconds > 0 else 0.0, edit_distance(text, received)


def main():
    for path in (TYPER, RECEIVER):
        if not os.path.exists(path):
            sys.exit(f"missing {path}: build tarvolin_typebench and key_receiver in {BUILD}")
    rng = random.Random(1)
    text = "".join(rng.choice(CHARSET) for _ in range(LENGTH))
    server, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb")
    try:
        with tempfile.TemporaryDirectory() as workdir:
            text_file = os.path.join(workdir, "text.txt")
            with open(text_file, "wb") as f:
                f.write(text.encode("cp1252"))
            print(f"{LENGTH} characters into a plain X client (Xvfb {display})")
            print(f"{'layout':<8}{'typer':<26}{'chars/s':>10}{'wrong or missing':>18}")
            for layout in ("us", "de"):
                subprocess.run(["setxkbmap", "-display", display, layout], check=True)
                rates = {}
                for name, command, own_start in (
                        ("Tarvolin TypeText", [TYPER, text_file], True),
                        ("xdotool type --delay 0", ["xdotool", "type", "--delay", "0", "--", text],
                         False)):
                    rate, wrong = run_one(env, workdir, text, command, own_start)
                    rates[name] = rate
                    print(f"{layout:<8}{name:<26}{rate:>10.0f}{wrong:>18}")
                    # Let the previous typer's spare keycodes be restored first.
                    time.sleep(1.5)
                ratio = rates["Tarvolin TypeText"] / max(rates["xdotool type --delay 0"], 1e-9)
                print(f"{layout:<8}{'ratio':<26}{ratio:>10.1f}")
    finally:
        server.terminate()
        server.wait()


if __name__ == "__main__":
    main()
