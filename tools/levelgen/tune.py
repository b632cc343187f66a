#!/usr/bin/env python3
"""Tunes the hundred levels with the bot of velmora-sim.

    tools/levelgen/tune.py [--build DIR] [--games N] [--first L] [--last L]

Each level's colours, new-balls and joker numbers are chosen from one ladder
of growing pressure (more colours, more new balls per move, fewer jokers) so
that the bot wins about the share of games the level's place in the game asks
for: every game in the first ten levels, falling gradually to about three in five
at level 100, higher at the start of each chapter of ten (a rest after the peak) and
lower towards its end. Shape, fill, locks and wear stay as designed; the chosen
numbers are written back into assets/levels/levels.txt. Afterwards run
tools/levelgen/measure.sh for the published figures.
The ladder step may also rise by at most one every two levels, so the
pressure a person meets grows steadily even where the bot wins every game.
"""
import argparse
import multiprocessing
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DESIGN = os.path.join(ROOT, "assets", "levels", "levels.txt")

# (colours, new balls per move, joker percent), easiest first.
LADDER = [
    (4, 2, 10), (4, 3, 10), (5, 3, 8), (5, 4, 8), (6, 4, 6), (6, 5, 6), (6, 6, 5),
    (7, 5, 4), (7, 6, 4), (7, 7, 4), (8, 6, 3), (8, 7, 3), (8, 8, 3), (9, 7, 3),
    (9, 8, 2), (9, 9, 2), (10, 8, 2), (10, 9, 2), (10, 10, 2), (11, 9, 2), (11, 10, 2),
    (12, 10, 1), (12, 12, 1), (12, 14, 0), (12, 17, 0),
]

TUNING = re.compile(r"^colours\s+\d+\s+fill\s+(\d+)\s+new\s+\d+\s+joker\s+\d+\s*$")


def target_win_rate(level):
    """Share of games the bot should win on this level."""
    if level <= 10:
        return 1.0
    # Falls from about 97 percent at level 11 to about 60 at level 100, a
    # little higher at the start of each chapter of ten (a rest after the
    # peak) and lower towards its end.
    base = 0.97 - 0.37 * (level - 11) / 89.0
    place = (level - 1) % 10  # 0 = first of its chapter, a rest
    saw = 0.05 - 0.10 * place / 9.0
    return max(0.2, min(1.0, base + saw))


def max_step(level):
    # One ladder step every two levels at most, so the number of colours a
    # person meets still grows slowly even where the bot wins every game.
    return min(len(LADDER) - 1, (level - 1) // 2)


def percent_for(cells, balls):
    """Smallest new-balls percent that brings `balls` balls, as the board counts."""
    f = 0.009999999776482582  # the board's single-precision 0.01
    for pct in range(1, 101):
        if int(cells * f * pct) >= balls:
            return pct
    return 100


def read_level(path):
    data = open(path, "rb").read()
    parts = data.split(b"\r\n", 6)
    cells = sum(parts[6].count(c) for c in (b"0", b"1", b"2", b"4"))
    return parts, cells


def win_rate(sim, parts, cells, step, games, workdir, tag):
    colours, balls, joker = LADDER[step]
    trial = list(parts)
    trial[0] = str(colours).encode()
    trial[2] = str(percent_for(cells, balls)).encode()
    trial[3] = str(joker).encode()
    path = os.path.join(workdir, "%s_%d.txt" % (tag, step))
    with open(path, "wb") as out:
        out.write(b"\r\n".join(trial))
    run = subprocess.run([sim, "--seed", "1", "--games", str(games), path],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, check=False)
    won = len(re.findall(r" game \d+: won ", run.stdout))
    return won / float(games)


def tune_level(args):
    level, sim, levels_dir, games, workdir, min_step = args
    parts, cells = read_level(os.path.join(levels_dir, "level%03d.txt" % level))
    target = target_win_rate(level)
    # Find the hardest step the bot still wins at least the target share of;
    # win rates fall (noisily) as the step grows. The bot plays far better
    # than a person, so the pressure may also rise no faster than the level
    # number allows: a new player meets few colours whatever the bot manages.
    lo, hi = min(min_step, max_step(level)), max_step(level)
    rates = {}
    # Most levels reach the cap with room to spare, so the cap is tried first.
    rates[hi] = win_rate(sim, parts, cells, hi, games, workdir, "l%03d" % level)
    if rates[hi] >= target:
        lo = hi
    else:
        hi -= 1
    while lo < hi:
        mid = (lo + hi + 1) // 2
        rates[mid] = win_rate(sim, parts, cells, mid, games, workdir, "l%03d" % level)
        if rates[mid] >= target:
            lo = mid
        else:
            hi = mid - 1
    if lo not in rates:
        rates[lo] = win_rate(sim, parts, cells, lo, games, workdir, "l%03d" % level)
    colours, balls, joker = LADDER[lo]
    print("level %3d: target %3.0f%%  step %2d  colours %2d  balls %2d  joker %2d  won %3.0f%%"
          % (level, target * 100, lo, colours, balls, joker, rates[lo] * 100), flush=True)
    return level, colours, percent_for(cells, balls), joker


def write_back(choices):
    lines = open(DESIGN).read().split("\n")
    level = None
    for i, line in enumerate(lines):
        header = re.match(r"^\[(\d+)\]", line)
        if header:
            level = int(header.group(1))
            continue
        m = TUNING.match(line)
        if m and level in choices:
            colours, pct, joker = choices[level]
            lines[i] = "colours %d  fill %s  new %d  joker %d" % (colours, m.group(1), pct, joker)
    open(DESIGN, "w").write("\n".join(lines))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--sim", default=None)
    parser.add_argument("--games", type=int, default=16)
    parser.add_argument("--first", type=int, default=1)
    parser.add_argument("--last", type=int, default=100)
    parser.add_argument("--jobs", type=int, default=2)
    # Skips the easy end of the ladder for levels known to need more.
    parser.add_argument("--min-step", type=int, default=0)
    args = parser.parse_args()
    sim = args.sim or os.path.join(args.build, "game", "velmora-sim")
    gen = os.path.join(args.build, "game", "velmora-levelgen")
    with tempfile.TemporaryDirectory() as work:
        levels_dir = os.path.join(work, "levels")
        os.mkdir(levels_dir)
        subprocess.run([gen, DESIGN, levels_dir], check=True)
        jobs = [(n, sim, levels_dir, args.games, work, args.min_step) for n in range(args.first, args.last + 1)]
        # Each result is written back at once, so a run cut short keeps the
        # levels it finished.
        count = 0
        with multiprocessing.Pool(args.jobs) as pool:
            for level, *rest in pool.imap_unordered(tune_level, jobs):
                write_back({level: rest})
                count += 1
    print("tune: wrote %d levels into %s" % (count, os.path.relpath(DESIGN, ROOT)))


if __name__ == "__main__":
    sys.exit(main())
