#!/usr/bin/env python3
"""The Time Zone Converter's recalculation done with Python's zoneinfo: one
instant converted into every zone of the time tools' table, with its local
time, date, offset text and working-hours class. Usage:
zoneinfo_convert.py INSTANT ITERATIONS ZONE... ; prints the milliseconds one
recalculation takes, timed over its own loop."""
import sys
import time
from datetime import datetime
from zoneinfo import ZoneInfo


def offset_text(seconds):
    sign = "-" if seconds < 0 else "+"
    a = abs(seconds)
    text = f"UTC{sign}{a // 3600}"
    minutes = (a % 3600) // 60
    return text + (f":{minutes:02d}" if minutes else "")


def hours_text(hour):
    if 9 <= hour <= 16:
        return "Working hours"
    if hour in (7, 8) or 17 <= hour <= 21:
        return "Early or late"
    return "Night"


def recalculate(instant, zones):
    rows = []
    for zone in zones:
        local = datetime.fromtimestamp(instant, zone)
        offset = int(local.utcoffset().total_seconds())
        rows.append((local.strftime("%-I:%M %p"), local.strftime("%a, %b %-d"), offset_text(offset),
                     hours_text(local.hour)))
    return rows


def main():
    instant = float(sys.argv[1])
    iterations = int(sys.argv[2])
    zones = [ZoneInfo(name) for name in sys.argv[3:]]
    recalculate(instant, zones)
    start = time.perf_counter()
    for _ in range(iterations):
        recalculate(instant, zones)
    print((time.perf_counter() - start) * 1000 / iterations)


if __name__ == "__main__":
    main()
