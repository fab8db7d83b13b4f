#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Typing throughput on Wayland: characters per second delivered for 2,000 characters of the code
page, with the count of wrong or missing characters (edit distance to the text sent), in one run:
- into a terminal under a headless sway: Tarvolin's virtual-keyboard back-end next to `wtype`;
- into our native receiver under headless mutter (GNOME's remote desktop) and kwin (KDE's fake
  input), on the German layout; characters the layout lacks are left out and reported by the
  program, and counted apart;
- the pace of mutter and kwin: 5,000 characters at several least times between key events into
  a receiver that reads at once or pauses now and then as a busy application does, and whether
  the compositor cut off the receiving client.

    bench/wayland/run.py [BUILD_DIR [--pace-only]]      (default: build beside this repository)

Needs sway, foot, wtype, mutter and kwin-wayland; builds nothing: build the targets
tarvolin_typebench, tarvolin_pacebench, wayland_receiver and fake_locale1 first. As root, sway
runs as the user nobody. Prints figures; not a test."""

import os
import pwd
import random
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "bench", "typing"))
from typedtext import CHARSET, edit_distance, typer_start  # noqa: E402
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktops import Desktop  # noqa: E402

BUILD = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(ROOT, "build")
TYPER = os.path.join(BUILD, "bench", "typing", "tarvolin_typebench")
PACER = os.path.join(BUILD, "bench", "wayland", "tarvolin_pacebench")
PACES = (0, 200, 500, 1000)  # microseconds between key events
PACE_LENGTH = 5000
STALLS = (0, 100, 250)  # milliseconds the receiver stops reading after every 500th key
LENGTH = 2000
RUNS = 3
SETTLE = 3.0  # seconds without a new character that end a run




def start_sway(folder):
    runtime = os.path.join(folder, "run")
    os.mkdir(runtime, 0o700)
    os.chmod(folder, 0o755)
    received = os.path.join(folder, "received")
    open(received, "w").close()
    os.chmod(received, 0o666)
    ready = os.path.join(runtime, "ready")
    config = os.path.join(folder, "config")
    with open(config, "w") as f:
        f.write("output HEADLESS-1 resolution 800x600\n"
                f"exec foot sh -c 'stty raw -echo; touch {ready}; exec cat > {received}'\n")
    os.chmod(config, 0o644)
    env = {"PATH": "/usr/bin:/bin", "HOME": folder, "XDG_RUNTIME_DIR": runtime,
           "WLR_BACKENDS": "headless", "WLR_RENDERER": "pixman", "WLR_LIBINPUT_NO_DEVICES": "1"}
    preexec = None
    if os.geteuid() == 0:
        nobody = pwd.getpwnam("nobody")
        os.chown(runtime, nobody.pw_uid, nobody.pw_gid)

        def preexec():
            os.setgroups([])
            os.setgid(nobody.pw_gid)
            os.setuid(nobody.pw_uid)
    sway = subprocess.Popen(["sway", "-c", config], env=env, preexec_fn=preexec,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 15
    while not os.path.exists(ready):
        if time.monotonic() > deadline or sway.poll() is not None:
            sys.exit("sway with its terminal did not start")
        time.sleep(0.02)
    time.sleep(0.3)
    return sway, os.path.join(runtime, "wayland-1"), received


def run_one(socket, received, text, command, own_start, extra_env=None, exact_only=False):
    already = os.path.getsize(received)
    expected = len(text.encode("utf-8"))
    env = dict(os.environ, WAYLAND_DISPLAY=socket, QT_QPA_PLATFORM="offscreen")
    env.update(extra_env or {})
    env.pop("DISPLAY", None)
    start = time.monotonic()
    typer = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             text=True, errors="replace")
    size, last_change, end = already, time.monotonic(), None
    while True:
        current = os.path.getsize(received)
        now = time.monotonic()
        if current != size:
            size, last_change = current, now
        if size - already >= expected:
            end = now
            break
        if now - last_change > SETTLE and typer.poll() is not None:
            end = last_change
            break
        time.sleep(0.001)
    output, said = typer.communicate()
    if own_start:
        start = typer_start(output, start)
    time.sleep(0.2)
    with open(received, "rb") as f:
        f.seek(already)
        got = f.read().decode("utf-8", errors="replace")
    # The characters the program reported as not on the layout.
    lacking = {line.split("the character ", 1)[1][0] for line in said.splitlines()
               if "is not on the keyboard layout" in line}
    left_out = sum(1 for c in text if c in lacking)
    rate = len(got) / max(end - start, 1e-9)
    if exact_only:
        # The edit distance of 20,000 characters takes minutes here: the first difference will do.
        first = next((i for i, (a, b) in enumerate(zip(got, text)) if a != b), min(len(got), len(text)))
        return rate, (len(got), first), left_out
    return rate, edit_distance(got, text), left_out


def texts(runs, length):
    return ["".join(random.choice(CHARSET) for _ in range(length)) for _ in range(runs)]


def measure(name, folder, socket, received, make_command, own_start, extra_env=None):
    rates, errors, left_outs = [], [], []
    for run, text in enumerate(texts(RUNS, LENGTH)):
        path = os.path.join(folder, f"text-{name}-{run}")
        with open(path, "wb") as f:
            f.write(text.encode("cp1252"))
        rate, wrong, left_out = run_one(socket, received, text, make_command(path, text), own_start,
                                        extra_env)
        rates.append(rate)
        errors.append(wrong)
        left_outs.append(left_out)
    rates.sort()
    print(f"{name:22s} median {rates[len(rates) // 2]:8.0f} characters/s, wrong or missing per run: "
          f"{errors}, of them left out as not on the layout: {left_outs}", flush=True)


def desktop_pace(kind, folder):
    print(f"{kind}'s pace: {PACE_LENGTH} characters of printable ASCII per run; the receiver reads "
          "at once, or stops reading for a while after every 500th key as a busy application does")
    ascii_set = "".join(chr(c) for c in range(0x21, 0x7F) if chr(c) not in "^`")
    for stall, pace in [(stall, pace) for stall in STALLS for pace in PACES]:
        desktop = Desktop(kind, "de", BUILD, os.path.join(folder, f"{kind}-pace-{pace}-{stall}"),
                          [PACER], stall)
        try:
            text = "".join(random.choice(ascii_set) for _ in range(PACE_LENGTH))
            path = os.path.join(folder, f"pace-{pace}")
            with open(path, "wb") as f:
                f.write(text.encode("cp1252"))
            rate, (got, first), _ = run_one(desktop.socket, desktop.received, text,
                                            [PACER, kind, path, str(pace)], True, desktop.typer_env(),
                                            exact_only=True)
            cut_off = desktop.receiver.poll() is not None
            verdict = "exact" if got == len(text) and first == len(text) else \
                f"{got} characters arrived, the first wrong or missing at {first}"
            print(f"  stalls of {stall:3d} ms, {pace:4d} us between key events: {rate:8.0f} "
                  f"characters/s, {verdict}, "
                  f"receiver {'cut off by the compositor' if cut_off else 'kept'}", flush=True)
        finally:
            desktop.close()


def main():
    if sys.argv[2:] == ["--pace-only"]:
        random.seed(7)
        folder = tempfile.mkdtemp(prefix="tarvolin-wlbench-")
        try:
            for kind in ("gnome", "kde"):
                desktop_pace(kind, folder)
        finally:
            shutil.rmtree(folder, ignore_errors=True)
        return
    for tool in ("sway", "foot", "wtype", "mutter", "kwin_wayland"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing: apt-get install sway foot wtype mutter kwin-wayland")
    for program in (TYPER, PACER):
        if not os.path.exists(program):
            sys.exit(f"{program} is missing: cmake --build {BUILD} --target tarvolin_typebench "
                     "tarvolin_pacebench wayland_receiver fake_locale1")
    random.seed(7)
    folder = tempfile.mkdtemp(prefix="tarvolin-wlbench-")
    try:
        print(f"{LENGTH} characters of the code page per run, {RUNS} runs each")
        sway, socket, received = start_sway(folder)
        try:
            measure("sway: Tarvolin", folder, socket, received, lambda path, text: [TYPER, path], True)
            measure("sway: wtype", folder, socket, received, lambda path, text: ["wtype", text], False)
        finally:
            sway.terminate()
            sway.wait()
        for kind, label in (("gnome", "GNOME (de): Tarvolin"), ("kde", "KDE (de): Tarvolin")):
            desktop = Desktop(kind, "de", BUILD, os.path.join(folder, kind), [TYPER])
            try:
                measure(label, folder, desktop.socket, desktop.received,
                        lambda path, text: [TYPER, path], True, desktop.typer_env())
            finally:
                desktop.close()
        for kind in ("gnome", "kde"):
            desktop_pace(kind, folder)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
