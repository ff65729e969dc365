#!/usr/bin/python3
"""Times Debian's python3-croniter computing the next 25 runs of a cron
expression from a fixed instant, as the Cron Parser view does on each
keystroke. Prints the mean milliseconds of one computation.

    croniter_bench.py EXPRESSION [ITERATIONS]
"""
import datetime
import sys
import time

from croniter import croniter

START = datetime.datetime(2026, 3, 15, 10, 15, 42, tzinfo=datetime.timezone.utc)


def main():
    expression = sys.argv[1]
    iterations = int(sys.argv[2]) if len(sys.argv) > 2 else 50
    began = time.perf_counter()
    for _ in range(iterations):
        it = croniter(expression, START)
        for _ in range(25):
            it.get_next(datetime.datetime)
    elapsed = time.perf_counter() - began
    print("%.6f" % (elapsed * 1000.0 / iterations))
    return 0


if __name__ == "__main__":
    sys.exit(main())
