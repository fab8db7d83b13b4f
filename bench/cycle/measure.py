#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Figures of the measurement cycle against trxsim pacing its line at 9600 bit/s.

  bench/cycle/measure.py [BUILD_DIR] [--count N] [--idle SECONDS] [--display :N]

Latency: from the moment trxsim starts answering the poll with a new measurement to the last key
that key_receiver (the focused X client) receives, for CIE Lab, CIE dLab dE and date and time;
next to the wire time of every byte exchanged in between (both directions, 10 bits a byte).
Prints each measurement and the medians. Then the CPU time the program uses while connected
and idle. Needs Xvfb, xdotool and a built tree (Tarvolin staged, trxsim, key_receiver).
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BYTE_SECONDS = 10 / 9600


def lng_text(path, group, index):
    """Entry index of {group} of a language file, as bytes."""
    inside, n = False, 0
    with open(path, 'rb') as f:
        for line in f:
            line = line.rstrip(b'\r\n')
            if line.startswith(b'{'):
                inside, n = line == b'{' + group.encode() + b'}', 0
            elif inside and line.startswith(b'['):
                if n == index:
                    return line[1:line.rindex(b']')]
                n += 1
    raise SystemExit(f'{path}: no entry {index} in group {group}')


def context_switches(pid):
    """Voluntary and involuntary context switches of every thread of the process so far."""
    total = 0
    for task in os.listdir(f'/proc/{pid}/task'):
        try:
            with open(f'/proc/{pid}/task/{task}/status') as f:
                for line in f:
                    if line.startswith(('voluntary_ctxt_switches', 'nonvoluntary_ctxt_switches')):
                        total += int(line.split()[1])
        except FileNotFoundError:
            pass  # a thread that ended meanwhile
    return total


def polls(timing):
    """Polls that trxsim has answered so far, from its timing file."""
    with open(timing) as f:
        return sum(1 for line in f if line.startswith('in ') and line.split()[-1:] == ['07'])


def free_display():
    for n in range(140, 240):
        if not os.path.exists(f'/tmp/.X11-unix/X{n}') and not os.path.exists(f'/tmp/.X{n}-lock'):
            return f':{n}'
    raise SystemExit('no free X display number')


def wait_for(condition, seconds, what):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if condition():
            return
        time.sleep(0.02)
    raise SystemExit(f'timed out waiting for {what}')


def read(path):
    try:
        with open(path, 'rb') as f:
            return f.read()
    except FileNotFoundError:
        return b''


def cpu_seconds(pid):
    fields = read(f'/proc/{pid}/stat').rsplit(b')', 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf('SC_CLK_TCK')


def timing_lines(path):
    for line in read(path).decode().splitlines():
        parts = line.split()
        if parts[0] == 'in':
            yield 'in', int(parts[1]), int(parts[1]), int(parts[2]), parts[3:]
        else:
            yield 'out', int(parts[1]), int(parts[2]), int(parts[3]), parts[4:]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('build', nargs='?', default=os.path.join(ROOT, 'build'))
    parser.add_argument('--count', type=int, default=20)
    parser.add_argument('--idle', type=float, default=60)
    parser.add_argument('--display')
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    program = os.path.join(build, 'stage/bin/Tarvolin')
    trxsim = os.path.join(build, 'tools/trxsim/trxsim')
    receiver = os.path.join(build, 'tests/keyboard/key_receiver')
    for path in (program, trxsim, receiver):
        if not os.access(path, os.X_OK):
            raise SystemExit(f'{path} is missing: build the tree first')

    tmp = tempfile.mkdtemp(prefix='cycle-bench-')
    env = dict(os.environ, DISPLAY=args.display or free_display(), LANG='C.UTF-8', LC_ALL='')
    env.pop('LC_NUMERIC', None)
    processes = []

    def start(command, **kw):
        p = subprocess.Popen(command, env=env, **kw)
        processes.append(p)
        return p

    try:
        start(['Xvfb', env['DISPLAY'], '-noreset', '-nolisten', 'tcp', '-screen', '0',
               '1280x1024x24'], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: subprocess.run(['xdpyinfo'], env=env, capture_output=True).returncode
                 == 0, 10, 'Xvfb')
        log = os.path.join(tmp, 'keys')
        start([receiver, log, '--times'])
        wait_for(lambda: read(log + '.ready'), 10, 'key_receiver')
        receiver_window = read(log + '.ready').decode()

        link, timing = os.path.join(tmp, 'trx'), os.path.join(tmp, 'timing')
        sim = start([trxsim, '--link', link, '--rate', '9600', '--pace', '--timing', timing,
                     '--conditions', '2,1,2,0,2'],
                    stdout=subprocess.DEVNULL)
        wait_for(lambda: os.path.exists(link), 10, 'trxsim')

        date_time = lng_text(os.path.join(ROOT, 'lng/TRVL1.lng'), 'MyWorkWindow', 29)
        functions = [b'CIE Lab', b'CIE dLab dE', date_time]
        ini = os.path.join(tmp, 'Tarvolin.ini')
        with open(ini, 'wb') as f:
            f.write(b'\r\n'.join(
                [b'[Settings]', b'Port=0', b'DeviceClass=0', b'ItemSeparator=5',
                 b'FunctionSeparator=5', b'BlockSeparator=0', b'', b'[Ports]',
                 b'COM1=' + link.encode(), b'', b'[Functions]'] +
                [name + b'=1' for name in functions] + [b'', b'[FunctionsPosInList]'] +
                [name + b'=%d' % i for i, name in enumerate(functions)] + [b'']))
        app = start([program, '-S', '-LNG', '1', '-o', ini], stdout=subprocess.DEVNULL,
                    stderr=subprocess.DEVNULL)
        wait_for(lambda: b' 07' in read(timing), 20, 'the program to poll the instrument')
        subprocess.run(['xdotool', 'windowfocus', '--sync', receiver_window], env=env,
                       check=True)

        latencies, ratios = [], []
        for i in range(args.count):
            blocks = read(log).count(b'\n')
            sim.send_signal(10)  # SIGUSR1: the operator measures
            wait_for(lambda: read(log).count(b'\n') > blocks, 20, f'measurement {i + 1}')
            time.sleep(0.05)
            last_key = int(read(log + '.times').split()[-1])
            lines = list(timing_lines(timing))
            start_ns = max(t0 for kind, t0, _, _, rest in lines
                           if kind == 'out' and rest[-1:] == ['new'])
            # The poll's own command arrived before its answer started.
            wire_bytes = sum(n for kind, t0, t1, n, _ in lines
                             if start_ns <= t0 <= last_key and (kind == 'out' or t0 > start_ns))
            latency = (last_key - start_ns) / 1e9
            wire = wire_bytes * BYTE_SECONDS
            latencies.append(latency)
            ratios.append(latency / wire)
            print(f'measurement {i + 1:2}: {latency * 1000:7.1f} ms, wire {wire * 1000:7.1f} ms '
                  f'({wire_bytes} bytes), ratio {latency / wire:.3f}')
        print(f'median of {args.count}: {statistics.median(latencies) * 1000:.1f} ms, '
              f'ratio to wire time {statistics.median(ratios):.3f}')
        print('typed:', read(log).decode().splitlines()[-1].replace('\t', ' | '))

        time.sleep(2)
        before, started = cpu_seconds(app.pid), time.monotonic()
        switches_before, polls_before = context_switches(app.pid), polls(timing)
        time.sleep(args.idle)
        used, elapsed = cpu_seconds(app.pid) - before, time.monotonic() - started
        switches, polled = context_switches(app.pid) - switches_before, polls(timing) - polls_before
        print(f'idle while connected: {used:.2f} s CPU in {elapsed:.0f} s, '
              f'{100 * used / elapsed:.2f} % of one core')
        print(f'wake-ups while idle: {switches} in {polled} polls, '
              f'{switches / max(polled, 1):.1f} per poll (every thread of the program)')
    finally:
        for p in reversed(processes):
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main())
