#!/usr/bin/env python3
"""Writes the expected values of the TOML test documents, read with Python's
tomllib, as tagged JSON. Run once after changing a document; the tests only
read the JSON.

Each scalar becomes {"type": ..., "value": ...}; tables and arrays stay JSON
objects and arrays. A local date is written as a local date-time at midnight,
which is how the reader keeps it.
"""
import datetime
import json
import math
import pathlib
import tomllib

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[2]


def iso_time(t):
    text = f"{t.hour:02}:{t.minute:02}:{t.second:02}"
    if t.microsecond:
        text += f".{t.microsecond:06}"
    return text


def tagged(v):
    if isinstance(v, dict):
        return {k: tagged(x) for k, x in v.items()}
    if isinstance(v, list):
        return [tagged(x) for x in v]
    if isinstance(v, bool):
        return {"type": "bool", "value": "true" if v else "false"}
    if isinstance(v, int):
        return {"type": "integer", "value": str(v)}
    if isinstance(v, float):
        if math.isnan(v):
            return {"type": "float", "value": "nan"}
        if math.isinf(v):
            return {"type": "float", "value": "inf" if v > 0 else "-inf"}
        return {"type": "float", "value": v}
    if isinstance(v, str):
        return {"type": "string", "value": v}
    if isinstance(v, datetime.datetime):
        text = f"{v.year:04}-{v.month:02}-{v.day:02}T" + iso_time(v)
        if v.tzinfo is None:
            return {"type": "datetime-local", "value": text}
        off = int(v.utcoffset().total_seconds())
        sign = "-" if off < 0 else "+"
        off = abs(off)
        return {"type": "datetime", "value": text + f"{sign}{off // 3600:02}:{off % 3600 // 60:02}"}
    if isinstance(v, datetime.date):
        return {"type": "datetime-local", "value": f"{v.year:04}-{v.month:02}-{v.day:02}T00:00:00"}
    if isinstance(v, datetime.time):
        return {"type": "time-local", "value": iso_time(v)}
    raise TypeError(type(v))


def main():
    sources = sorted((HERE / "corpus").glob("*.toml"))
    sources += sorted((ROOT / "resources").glob("*/*.toml"))
    out_dir = HERE / "expected"
    out_dir.mkdir(exist_ok=True)
    for src in sources:
        with open(src, "rb") as f:
            data = tomllib.load(f)
        name = src.parent.name + "-" + src.stem + ".json"
        (out_dir / name).write_text(json.dumps(tagged(data), indent=1, ensure_ascii=False) + "\n")
        print("wrote", name)


if __name__ == "__main__":
    main()
