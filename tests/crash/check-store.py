#!/usr/bin/env python3
"""Checks a preferences database left by a killed run: integrity, known keys, value kinds, and that the
level and the food prices never went back since the last check (kept in the state file)."""
import json
import os
import re
import sqlite3
import sys

FOODS = ("Orange", "Meat", "Milk", "Chip", "Doughnut")
PRICE_KEYS = {f"{food}{tier}" for food in FOODS for tier in (1, 2, 3)}
SKIN_KEYS = {f"Skin{index}" for index in range(64)}
INT_KEYS = {"GameLevel", "PlayerMoney", "HaveBuyFood", "PrizeProgressValue", "HintsDone", "CurSelectSkinIndex",
            "PlayerClickCount", "PlayerRunPowerDate", "PlayerPower", "VibrateIsOn", "SoundIsOn"} | PRICE_KEYS | SKIN_KEYS
TEXT_KEYS = {"CurFoods"}
MONOTONIC = {"GameLevel"} | PRICE_KEYS


def problems(path, state_path):
    if not os.path.exists(path):
        return []  # killed before the store was first made
    db = sqlite3.connect(path)
    try:
        check = db.execute("PRAGMA integrity_check").fetchall()
        if check != [("ok",)]:
            return [f"integrity check: {check}"]
        # A kill before the first commit leaves a database without the table: a store that holds nothing.
        made = db.execute("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'").fetchall()
        rows = db.execute("SELECT key, typeof(value), value FROM prefs").fetchall() if made else []
    except sqlite3.DatabaseError as error:  # not a database at all, or no table of values
        return [f"integrity check: {error}"]
    finally:
        db.close()
    found = []
    values = {}
    for key, kind, value in rows:
        values[key] = value
        if key in INT_KEYS:
            if kind != "integer":
                found.append(f"{key} holds a {kind}: {value!r}")
            elif value < 0 or ((key == "HaveBuyFood" or key in SKIN_KEYS) and value not in (0, 1)):
                found.append(f"{key} = {value}")
            elif key == "PrizeProgressValue" and value > 100:
                found.append(f"{key} = {value}")
            elif key in ("GameLevel", "PlayerPower") and value < 1:
                found.append(f"{key} = {value}")
        elif key in TEXT_KEYS:
            if kind != "text" or not re.fullmatch(r"(\d+\.)*", value):
                found.append(f"{key} = {value!r}")
        else:
            found.append(f"unknown key {key!r} = {value!r}")
    last = {}
    if os.path.exists(state_path):
        with open(state_path) as f:
            last = json.load(f)
    for key in MONOTONIC:
        if key in last and key not in values:
            found.append(f"{key} was {last[key]} and is gone")
        elif key in last and isinstance(values.get(key), int) and values[key] < last[key]:
            found.append(f"{key} went back from {last[key]} to {values[key]}")
    if not found:
        with open(state_path, "w") as f:
            json.dump({k: v for k, v in values.items() if k in MONOTONIC and isinstance(v, int)}, f)
    return found


if __name__ == "__main__":
    issues = problems(sys.argv[1], sys.argv[2])
    for issue in issues:
        print(issue, file=sys.stderr)
    sys.exit(1 if issues else 0)
