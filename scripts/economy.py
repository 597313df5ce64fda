#!/usr/bin/env python3
"""The game's economy as the built-in player meets it: runs `--autoplay N` headless on a fresh data folder
and reads, for every level, the money at its end, the cheapest food the money could buy next (the fifteen
prices followed from the scene's food settings and every purchase, with the game's rounding) and the race's
payout.

usage: economy.py PROGRAM ASSETS [--levels N] [--check LOW HIGH] [--plot FILE] [--table]
  --check LOW HIGH  fails (status 1) unless, at every level's end, LOW x cheapest <= money <= HIGH x cheapest
  --plot FILE       draws money, cheapest next purchase and race payout per level into FILE (matplotlib)
  --table           prints one line per level"""
import argparse
import json
import os
import sqlite3
import struct
import subprocess
import sys
import tempfile

FOODS = ("Orange", "Meat", "Milk", "Chip", "Doughnut")
TAGS = {name: i for i, name in enumerate(FOODS)}


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def grown(price, factor):
    # As the game grows a price: the product in 32-bit floats, rounded to the nearest, ties to even.
    value = round(f32(f32(factor) * f32(float(price))))
    return min(value, 2147483647)


def food_settings(assets):
    with open(os.path.join(assets, "Scenes", "Main.json")) as f:
        scene = json.load(f)
    for obj in scene["objects"]:
        for comp in obj.get("components", []):
            if comp.get("type") == "GameInfo":
                return {s["tag"]: s for s in comp["setting"]}
    raise SystemExit("no GameInfo in Scenes/Main.json")


def play(program, assets, levels, data):
    run = subprocess.run([program, "--autoplay", str(levels), "--headless", "--assets", assets,
                          "--data-dir", data, "--seed", "1"], capture_output=True, text=True, timeout=900)
    if run.returncode != 0:
        raise SystemExit(f"autoplay ended with status {run.returncode}: {run.stderr}")
    return [json.loads(line) for line in run.stdout.splitlines() if line.strip()]


def follow(lines, settings):
    prices = {f"{food}{tier + 1}": settings[food]["firstBuyCost"][tier] for food in FOODS for tier in range(3)}
    rows = []
    for line in lines:
        for p in line["purchases"]:
            item = p["item"]
            if item not in prices:
                continue  # a skin
            if p["price"] != prices[item]:
                raise SystemExit(f"level {line['level']}: {item} cost {p['price']}, the settings give {prices[item]}")
            food, tier = item[:-1], int(item[-1]) - 1
            prices[item] = grown(prices[item], settings[food]["addValue"][tier])
        run = sum(p["amount"] for p in line["payouts"] if p["kind"] == "run")
        rows.append({"level": line["level"], "money": line["money"], "cheapest": min(prices.values()),
                     "run": run, "spent": sum(p["price"] for p in line["purchases"])})
    return rows, prices


def stored_prices(data):
    db = sqlite3.connect(os.path.join(data, "prefs.db"))
    try:
        return dict(db.execute("SELECT key, value FROM prefs WHERE key GLOB '*[123]' AND key NOT GLOB 'Skin*'"))
    finally:
        db.close()


def plot(rows, path):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    levels = [r["level"] for r in rows]
    fig, ax = plt.subplots(figsize=(9, 5), dpi=110)
    ax.plot(levels, [r["money"] for r in rows], marker="o", label="money at the level's end")
    ax.plot(levels, [r["cheapest"] for r in rows], marker="s", label="cheapest next food")
    ax.plot(levels, [r["run"] for r in rows], marker="^", label="race payout")
    ax.set_yscale("log")
    ax.set_xlabel("level (built-in player, --autoplay %d)" % len(rows))
    ax.set_ylabel("coins")
    ax.set_title("Snack Sprint economy")
    ax.grid(True, which="both", alpha=0.3)
    ax.legend()
    fig.tight_layout()
    fig.savefig(path)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("program")
    ap.add_argument("assets")
    ap.add_argument("--levels", type=int, default=30)
    ap.add_argument("--check", nargs=2, type=float, metavar=("LOW", "HIGH"))
    ap.add_argument("--plot")
    ap.add_argument("--table", action="store_true")
    args = ap.parse_args()
    with tempfile.TemporaryDirectory() as data:
        lines = play(args.program, args.assets, args.levels, data)
        if len(lines) != args.levels:
            raise SystemExit(f"{len(lines)} levels played instead of {args.levels}")
        rows, prices = follow(lines, food_settings(args.assets))
        stored = stored_prices(data)
    faults = [f"{k}: stored {v}, followed {prices[k]}" for k, v in stored.items() if k in prices and prices[k] != v]
    if args.table:
        for r in rows:
            print(f"level {r['level']:3d}  money {r['money']:8d}  cheapest {r['cheapest']:7d}  "
                  f"ratio {r['money'] / r['cheapest']:6.2f}  run {r['run']:7d}  spent {r['spent']:7d}")
    if args.check:
        low, high = args.check
        for r in rows:
            if not low * r["cheapest"] <= r["money"] <= high * r["cheapest"]:
                faults.append(f"level {r['level']}: money {r['money']} is not within {low:g}x and {high:g}x "
                              f"the cheapest next food, {r['cheapest']}")
    if args.plot:
        plot(rows, args.plot)
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
