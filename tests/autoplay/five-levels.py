#!/usr/bin/env python3
"""The built-in player on the real program from an empty data folder, headless: `--autoplay 5` ends with
the level counter at 5, the stored money equal to the start money plus every payout and reward minus every
purchase in its JSON lines, and the analytics file holding the progression events of each level in order.

usage: five-levels.py PROGRAM ASSETS"""
import json
import os
import sqlite3
import subprocess
import sys
import tempfile

START_MONEY = 10
LEVELS = 5
KEYS = ["level", "money", "distance", "purchases", "payouts"]


def check(program, assets, data):
    run = subprocess.run([program, "--autoplay", str(LEVELS), "--headless", "--assets", assets,
                          "--data-dir", data, "--seed", "1"],
                         capture_output=True, text=True, timeout=240)
    if run.returncode != 0:
        return [f"exit status {run.returncode}: {run.stderr}"]
    faults = []
    noise = [l for l in run.stderr.splitlines() if l and not l.startswith("[Info]")]
    if noise:
        faults.append(f"unexpected output on stderr: {noise}")

    lines = [json.loads(l) for l in run.stdout.splitlines() if l.strip()]
    if len(lines) != LEVELS:
        return faults + [f"{len(lines)} JSON lines instead of {LEVELS}:\n{run.stdout}"]
    money = START_MONEY
    for number, line in enumerate(lines, start=1):
        if list(line) != KEYS:
            faults.append(f"level {number}: keys {list(line)}, expected {KEYS}")
        if line["level"] != number:
            faults.append(f"line {number} is for level {line['level']}")
        money -= sum(p["price"] for p in line["purchases"])
        money += sum(p["amount"] for p in line["payouts"])
        if line["money"] != money:
            faults.append(f"level {number}: money {line['money']}, its purchases and payouts give {money}")
        if not line["payouts"] or line["payouts"][0]["kind"] != "run":
            faults.append(f"level {number}: no race payout first: {line['payouts']}")

    db = sqlite3.connect(os.path.join(data, "prefs.db"))
    try:
        stored = dict(db.execute("SELECT key, value FROM prefs WHERE key IN ('GameLevel', 'PlayerMoney')"))
    finally:
        db.close()
    if stored.get("GameLevel") != LEVELS:
        faults.append(f"stored GameLevel {stored.get('GameLevel')}, expected {LEVELS}")
    if stored.get("PlayerMoney") != money:
        faults.append(f"stored PlayerMoney {stored.get('PlayerMoney')}, the JSON lines add up to {money}")

    with open(os.path.join(data, "analytics.jsonl")) as f:
        events = [json.loads(l) for l in f if l.strip()]
    got = [(e["status"], e["event"].split(":")[0]) for e in events]
    want = [("Start", "StartGame"), ("Undefined", "StartRun and ClickCount"), ("Complete", "RunComplete")] * LEVELS
    if got != want:
        faults.append(f"analytics events {got}, expected {want}")
    counts = [int(e["event"].split(":")[1]) for e in events if e["event"].startswith("StartRun")]
    if counts != sorted(set(counts)) or (counts and counts[0] <= 0):
        faults.append(f"the tap counts of the runs should rise from the first: {counts}")
    return faults


def main():
    program, assets = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as scratch:
        data = os.path.join(scratch, "data")  # not there yet: a fresh install
        faults = check(program, assets, data)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
