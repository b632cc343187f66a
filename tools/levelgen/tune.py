#!/usr/bin/env python3
"""Tunes the hundred levels with the casual bot of velmora-sim.

    tools/levelgen/tune.py [--build DIR] [--games N] [--first L] [--last L]
                           [--only L,L,...] [--keep-first N] [--results FILE]
    tools/levelgen/tune.py --check [RESULTS]

The casual bot plays roughly like a person who looks for lines near one colour
and sees two or three moves ahead, so its win rate stands in for how hard a
level feels. Each level's colours, new balls per move and jokers are chosen
from one ladder of growing pressure so that the casual bot wins about the
share of games the level's place in the game asks for (target_win_rate):
nearly every game at the start, falling steadily to about a quarter at level
100, a little higher at the start of each chapter of ten (a rest after the
peak) than at its end. Shape, fill, locks and wear stay as designed; the
chosen numbers are written back into assets/levels/levels.txt. The first ten
levels keep their numbers unless --keep-first says otherwise: they are the
boards a new player learns on, and every bot wins them already. Afterwards run
tools/levelgen/measure.sh for the published figures.

A level may not end up much harder than its neighbours: where a neighbour
stays easier than its own target (the first ten, or a level held back by the
rung cap), the level's target is raised to within NEIGHBOUR_GAP points of that
neighbour's win rate. Neighbours outside the run count with their figures in
assets/levels/bot_results.txt; neighbours tuned in the same run count with the
rate the run picked, and a level that breaks the gap with them is tuned again.

--check reads the measured figures (assets/levels/bot_results.txt unless
told) and says where they break the curve's rules: the casual bot wins at
least 90 percent of levels 1 to 5 and 20 to 35 percent of level 100, each
chapter's mean is below the one before, no level is more than 15 points
harder than either neighbour except the last of a chapter, and the strong bot
wins at least half the games of every level. It lists the levels to tune
again and exits 1 if any rule is broken.
"""
import argparse
import math
import multiprocessing
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DESIGN = os.path.join(ROOT, "assets", "levels", "levels.txt")
RESULTS = os.path.join(ROOT, "assets", "levels", "bot_results.txt")

# (colours, new balls per move, joker percent), easiest first. One ball more
# per move or one colour more moves the casual bot's win rate by 20 to 30
# points, too coarse to follow a smooth curve, so each rung is split in four
# by extra jokers (see rung()).
LADDER = [
    (4, 2, 10), (4, 3, 10), (5, 3, 8), (5, 4, 8), (6, 4, 6), (6, 5, 6), (6, 6, 5),
    (7, 5, 4), (7, 6, 4), (7, 7, 4), (8, 6, 3), (8, 7, 3), (8, 8, 3), (9, 7, 3),
    (9, 8, 2), (9, 9, 2), (10, 8, 2), (10, 9, 2), (10, 10, 2), (11, 9, 2), (11, 10, 2),
    (12, 10, 1), (12, 12, 1), (12, 14, 0), (12, 17, 0),
]
SPLIT = 4  # fine steps per rung: jokers +3, +2, +1, +0 percent
# On some boards one colour more is a cliff: the casual bot's win rate drops
# by far more than the jokers of a rung can make up (level 83's ring of small
# islands fell from 82 to 28 percent between five and six colours). Where two
# neighbouring steps straddle the target that far apart, the harder rung gets
# up to MAX_EXTRA_JOKERS more jokers before the tuner settles on either side.
CLIFF = 0.20
MAX_EXTRA_JOKERS = 12

TUNING = re.compile(r"^colours\s+\d+\s+fill\s+(\d+)\s+new\s+\d+\s+joker\s+\d+\s*$")


def rung(step):
    """(colours, new balls per move, joker percent) of a fine step."""
    colours, balls, joker = LADDER[step // SPLIT]
    return colours, balls, joker + (SPLIT - 1 - step % SPLIT)


def target_win_rate(level):
    """Share of games the casual bot should win on this level."""
    # A straight fall from 97 percent at level 1 to 31 at level 100, plus a
    # saw over each chapter of ten: 4 points easier on its first level, 4
    # harder on its last, so a chapter rests after the peak that ends the one
    # before. Each chapter's mean is then about 6.7 points below the last.
    base = 0.97 - 0.66 * (level - 1) / 99.0
    place = (level - 1) % 10
    saw = 0.04 - 0.08 * place / 9.0
    return max(0.0, min(1.0, base + saw))


# How far below a neighbour's casual win rate a level may be tuned. The curve
# allows 15 points (the last of a chapter excepted); the tuner keeps a few
# points in hand because the published figures come from a fresh measurement
# of 100 games whose luck moves a rate near 85 percent by about 7 points.
NEIGHBOUR_GAP = 0.10


def neighbour_floor(level, rates):
    """Lowest win rate `level` may be tuned to beside the known `rates` {level: rate}."""
    if level % 10 == 0:
        return 0.0  # the last of a chapter is its peak and may stand out
    known = [rates[m] for m in (level - 1, level + 1) if m in rates]
    return max([0.0] + [r - NEIGHBOUR_GAP for r in known])


def max_step(level):
    # One rung every two levels at most, so the number of colours a person
    # meets grows slowly at the start whatever the bot manages.
    return min(len(LADDER) - 1, (level - 1) // 2) * SPLIT + SPLIT - 1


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


def wilson(wins, games, z=1.96):
    """95 percent Wilson interval of a win share."""
    if games == 0:
        return 0.0, 1.0
    p = wins / float(games)
    mid = (p + z * z / (2 * games)) / (1 + z * z / games)
    half = z * math.sqrt(p * (1 - p) / games + z * z / (4 * games * games)) / (1 + z * z / games)
    return max(0.0, mid - half), min(1.0, mid + half)


def win_rate(sim, parts, cells, step, games, workdir, tag, bot="casual"):
    return numbers_win_rate(sim, parts, cells, rung(step), games, workdir, tag, bot)


def numbers_win_rate(sim, parts, cells, numbers, games, workdir, tag, bot="casual"):
    """Share of `games` the bot wins with (colours, new balls per move, joker percent)."""
    colours, balls, joker = numbers
    trial = list(parts)
    trial[0] = str(colours).encode()
    trial[2] = str(percent_for(cells, balls)).encode()
    trial[3] = str(joker).encode()
    path = os.path.join(workdir, "%s_%d_%d_%d_%s.txt" % (tag, colours, balls, joker, bot))
    with open(path, "wb") as out:
        out.write(b"\r\n".join(trial))
    run = subprocess.run([sim, "--fast", "--bot", bot, "--seed", "1", "--games", str(games), path],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, check=False)
    if run.returncode != 0:
        raise RuntimeError("velmora-sim failed on %s" % path)
    won = len(re.findall(r" game \d+: won ", run.stdout))
    return won / float(games)


def tune_level(args):
    level, sim, levels_dir, games, workdir, floor = args
    parts, cells = read_level(os.path.join(levels_dir, "level%03d.txt" % level))
    target = max(target_win_rate(level), floor)
    tag = "l%03d" % level
    # Binary search for the hardest step the casual bot still wins at least
    # the target share of; win rates fall (noisily) as the step grows.
    lo, hi = 0, max_step(level)
    rates = {}
    rates[hi] = win_rate(sim, parts, cells, hi, games, workdir, tag)
    if rates[hi] >= target:
        lo = hi
    else:
        hi -= 1
    while lo < hi:
        mid = (lo + hi + 1) // 2
        rates[mid] = win_rate(sim, parts, cells, mid, games, workdir, tag)
        if rates[mid] >= target:
            lo = mid
        else:
            hi = mid - 1
    # The search stops between a step at or above the target and the next one
    # below it. Play both again with twice the games and keep the one nearer
    # the target, so the curve sits on the target rather than above it.
    near = {}
    for step in (lo, lo + 1):
        if step <= max_step(level):
            near[step] = win_rate(sim, parts, cells, step, 2 * games, workdir, tag)
    step = min(near, key=lambda s: (abs(near[s] - target), s))
    # Beside a much easier neighbour the level has a floor, and the replayed
    # games must win at least that share too: step back until they do.
    if floor > 0:
        while near[step] < floor and step > 0:
            step -= 1
            if step not in near:
                near[step] = win_rate(sim, parts, cells, step, 2 * games, workdir, tag)
    numbers, rate = rung(step), near[step]
    # A cliff between the two steps round the target: bridge it with jokers
    # on the harder rung, the fewest extra that bring the rate up to the
    # target, or the one before if that lies nearer.
    if lo + 1 in near and near[lo] - near[lo + 1] > CLIFF and near[lo + 1] < target <= near[lo]:
        colours, balls, joker = rung(lo + 1)
        bridge = {}
        for extra in range(1, MAX_EXTRA_JOKERS + 1):
            candidate = (colours, balls, joker + extra)
            bridge[candidate] = numbers_win_rate(sim, parts, cells, candidate, 2 * games, workdir, tag)
            if bridge[candidate] >= target:
                break
        fit = [n for n in bridge if bridge[n] >= floor]
        if fit:
            best = min(fit, key=lambda n: abs(bridge[n] - target))
            if abs(bridge[best] - target) < abs(rate - target):
                numbers, rate = best, bridge[best]
    # Every level must stay winnable by a good player: the strong bot has to
    # win at least half its games, else step back towards easier rungs. Half
    # the games are enough to tell; it usually wins nearly all of them, and
    # the measurement afterwards plays it in full.
    strong_games = max(20, games // 2)
    strong = numbers_win_rate(sim, parts, cells, numbers, strong_games, workdir, tag, "strong")
    while strong < 0.5 and step > 0:
        step -= 1
        numbers = rung(step)
        near[step] = rate = win_rate(sim, parts, cells, step, 2 * games, workdir, tag)
        strong = win_rate(sim, parts, cells, step, strong_games, workdir, tag, "strong")
    colours, balls, joker = numbers
    print("level %3d: target %3.0f%%  step %3d  colours %2d  balls %2d  joker %2d  casual %3.0f%%  strong %3.0f%%"
          % (level, target * 100, step, colours, balls, joker, rate * 100, strong * 100), flush=True)
    return level, (colours, percent_for(cells, balls), joker), rate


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


def read_results(path):
    """{bot: {level: (games, wins)}} from a results file of measure.sh."""
    figures = {"strong": {}, "casual": {}, "novice": {}}
    for line in open(path):
        fields = line.split()
        if not fields or fields[0].startswith("#"):
            continue
        bot = "strong"
        if not fields[0].isdigit():
            bot = fields.pop(0)
        if bot in figures and len(fields) >= 3:
            figures[bot][int(fields[0])] = (int(fields[1]), int(fields[2]))
    return figures


def check_curve(figures, levels=100):
    """Broken rules as (levels to tune again, message), and the casual chapter means."""
    casual, strong = figures["casual"], figures["strong"]
    rate = {n: 100.0 * w / g for n, (g, w) in casual.items() if g > 0}
    broken = []
    missing = [n for n in range(1, levels + 1) if n not in rate or n not in strong]
    if missing:
        broken.append((missing, "no casual or strong figures"))
        return broken, []
    low = [n for n in range(1, 6) if rate[n] < 90]
    if low:
        broken.append((low, "casual below 90% on levels 1-5"))
    if not 20 <= rate[levels] <= 35:
        broken.append(([levels], "casual %.0f%% at level %d, not 20-35%%" % (rate[levels], levels)))
    means = [sum(rate[n] for n in range(c, c + 10)) / 10.0 for c in range(1, levels + 1, 10)]
    for i in range(1, len(means)):
        if means[i] >= means[i - 1]:
            broken.append(([], "chapter %d mean %.1f%% not below chapter %d's %.1f%%"
                           % (i + 1, means[i], i, means[i - 1])))
    for n in range(1, levels + 1):
        if n % 10 == 0:
            continue  # the last of a chapter is its peak
        for m in (n - 1, n + 1):
            if 1 <= m <= levels and rate[m] - rate[n] > 15:
                broken.append(([n], "level %d casual %.0f%%, %.0f points below level %d"
                               % (n, rate[n], rate[m] - rate[n], m)))
                break
    for n in range(1, levels + 1):
        g, w = strong[n]
        if 2 * w < g:
            broken.append(([n], "level %d strong bot won %d of %d" % (n, w, g)))
    return broken, means


def check_main(path):
    broken, means = check_curve(read_results(path))
    print("casual chapter means: " + "  ".join("%.1f" % m for m in means))
    for levels, message in broken:
        print("broken: " + message)
    again = sorted({n for levels, _ in broken for n in levels})
    if again:
        print("tune again: " + ",".join(str(n) for n in again))
    return 1 if broken else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--sim", default=None)
    parser.add_argument("--games", type=int, default=100)
    parser.add_argument("--first", type=int, default=1)
    parser.add_argument("--last", type=int, default=100)
    parser.add_argument("--only", default="", help="comma-separated levels instead of --first/--last")
    parser.add_argument("--keep-first", type=int, default=10)
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--results", default=RESULTS,
                        help="measured figures whose casual rates bound the levels beside them")
    parser.add_argument("--check", nargs="?", const=RESULTS)
    args = parser.parse_args()
    if args.check:
        return check_main(args.check)
    sim = args.sim or os.path.join(args.build, "game", "velmora-sim")
    gen = os.path.join(args.build, "game", "velmora-levelgen")
    if args.only:
        wanted = [int(n) for n in args.only.split(",")]
    else:
        wanted = list(range(args.first, args.last + 1))
    wanted = [n for n in wanted if n > args.keep_first]
    # Casual win rates of the levels outside this run, as last measured; the
    # levels of this run join with the rates they are tuned to.
    rates = {}
    if os.path.exists(args.results):
        rates = {n: w / float(g) for n, (g, w) in read_results(args.results)["casual"].items() if g > 0}
    for n in wanted:
        rates.pop(n, None)
    with tempfile.TemporaryDirectory() as work:
        levels_dir = os.path.join(work, "levels")
        os.mkdir(levels_dir)
        subprocess.run([gen, DESIGN, levels_dir], check=True)
        # Each result is written back at once, so a run cut short keeps the
        # levels it finished.
        done = set()
        todo = {n: neighbour_floor(n, rates) for n in wanted}
        tuned_with = {}
        with multiprocessing.Pool(args.jobs) as pool:
            # Easing a level can leave its other neighbour too far below it,
            # so repeat until no level of the run is far below a neighbour.
            # A level is tuned again only for a higher floor than last time;
            # easing only raises rates, so floors only rise and this ends.
            while todo:
                tuned_with.update(todo)
                jobs = [(n, sim, levels_dir, args.games, work, floor) for n, floor in sorted(todo.items())]
                for level, numbers, rate in pool.imap_unordered(tune_level, jobs):
                    write_back({level: numbers})
                    rates[level] = rate
                    done.add(level)
                todo = {}
                for n in sorted(done):
                    floor = neighbour_floor(n, rates)
                    if rates[n] < floor - 1e-9 and floor > tuned_with[n] + 1e-9:
                        todo[n] = floor
    print("tune: wrote %d levels into %s" % (len(done), os.path.relpath(DESIGN, ROOT)))


if __name__ == "__main__":
    sys.exit(main())
