#!/usr/bin/env python3
"""Writes zone_offsets.tsv: for every zone of the time tools' table, its UTC
offset in seconds and its daylight-saving flag at fixed instants, as Python's
zoneinfo (the system's IANA data) gives them. Run with --check to compare the
file with a fresh run instead of writing it."""
import sys
from datetime import datetime, timezone
from pathlib import Path
from zoneinfo import ZoneInfo

ZONES = (
    "UTC;Pacific/Honolulu;America/Anchorage;America/Los_Angeles;America/Vancouver;America/Phoenix;America/Denver;"
    "America/Chicago;America/Mexico_City;America/New_York;America/Toronto;America/Bogota;America/Lima;"
    "America/Caracas;America/Halifax;America/St_Johns;America/Santiago;America/Sao_Paulo;"
    "America/Argentina/Buenos_Aires;Atlantic/Reykjavik;Europe/London;Europe/Dublin;Europe/Lisbon;Europe/Madrid;"
    "Europe/Paris;Europe/Amsterdam;Europe/Berlin;Europe/Zurich;Europe/Rome;Europe/Stockholm;Europe/Warsaw;"
    "Europe/Athens;Europe/Helsinki;Europe/Kiev;Europe/Istanbul;Europe/Moscow;Africa/Lagos;Africa/Cairo;"
    "Africa/Johannesburg;Africa/Nairobi;Asia/Jerusalem;Asia/Riyadh;Asia/Dubai;Asia/Tehran;Asia/Karachi;"
    "Asia/Kolkata;Asia/Kathmandu;Asia/Dhaka;Asia/Bangkok;Asia/Jakarta;Asia/Singapore;Asia/Hong_Kong;"
    "Asia/Shanghai;Asia/Taipei;Asia/Manila;Asia/Seoul;Asia/Tokyo;Australia/Perth;Australia/Adelaide;"
    "Australia/Brisbane;Australia/Sydney;Pacific/Auckland;Pacific/Fiji"
).split(";")

# Mid-winter and mid-summer of the north, and the week when New York keeps
# summer time and London does not yet.
INSTANTS = [
    datetime(2026, 1, 15, 12, tzinfo=timezone.utc),
    datetime(2026, 7, 15, 12, tzinfo=timezone.utc),
    datetime(2026, 3, 20, 12, tzinfo=timezone.utc),
]


def table():
    lines = ["# zone\tinstant\toffset seconds\tdaylight (1/0)"]
    for zone in ZONES:
        info = ZoneInfo(zone)
        for instant in INSTANTS:
            local = instant.astimezone(info)
            offset = int(local.utcoffset().total_seconds())
            dst = 1 if local.dst() and local.dst().total_seconds() != 0 else 0
            lines.append(f"{zone}\t{int(instant.timestamp())}\t{offset}\t{dst}")
    return "\n".join(lines) + "\n"


if __name__ == "__main__":
    target = Path(__file__).with_name("zone_offsets.tsv")
    if "--check" in sys.argv:
        sys.exit(0 if target.read_text() == table() else 1)
    target.write_text(table())
