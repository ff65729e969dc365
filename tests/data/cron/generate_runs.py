#!/usr/bin/python3
"""Writes croniter_runs.txt: the next 25 runs of standard cron expressions,
as Debian's python3-croniter computes them, from one fixed instant in UTC.
The cron tests compare the parser's run search with these lines.

    /usr/bin/python3 tests/data/cron/generate_runs.py          # rewrite
    /usr/bin/python3 tests/data/cron/generate_runs.py --check  # compare only
"""
import datetime
import os
import sys

from croniter import croniter

START = datetime.datetime(2026, 3, 15, 10, 15, 42, tzinfo=datetime.timezone.utc)
COUNT = 25
EXPRESSIONS = [
    "* * * * *",
    "*/5 * * * *",
    "*/7 * * * *",
    "*/15 9-17 * * 1-5",
    "0 * * * *",
    "0 0 * * *",
    "30 6 * * *",
    "0 9 * * 1-5",
    "0 3 * * 0",
    "0 22 * * 7",
    "0 0 1 * *",
    "0 0 1 */3 *",
    "0 0 1 1 *",
    "5,20 */2 * * *",
    "0 8-18/2 * * mon-fri",
    "0 12 13 * 5",
    "0 12 1-7 * 1",
    "0 0 1,15 * 3",
    "0 0 29 2 *",
    "0 0 31 * *",
    "59 23 28-31 * *",
    "0 0 * jan,jul sun",
    "0 4 8-14 * *",
    "15 14 1 * *",
    "0 0 * * 6,0",
]

HERE = os.path.dirname(os.path.abspath(__file__))
TARGET = os.path.join(HERE, "croniter_runs.txt")


def lines():
    out = ["# expression<TAB>start (Unix seconds)<TAB>25 runs (Unix seconds, blank-separated)"]
    start = int(START.timestamp())
    for expression in EXPRESSIONS:
        it = croniter(expression, START)
        runs = [str(int(it.get_next(datetime.datetime).timestamp())) for _ in range(COUNT)]
        out.append("%s\t%d\t%s" % (expression, start, " ".join(runs)))
    return "\n".join(out) + "\n"


def main():
    text = lines()
    if "--check" in sys.argv:
        with open(TARGET) as handle:
            if handle.read() != text:
                print("croniter_runs.txt is out of date")
                return 1
        return 0
    with open(TARGET, "w") as handle:
        handle.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
