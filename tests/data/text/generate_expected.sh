#!/bin/sh
# Writes expected-unchanged.txt: for each fixture pair, the number of lines
# GNU diff --minimal keeps (the length of a longest common subsequence),
# which the line comparison must equal. Run from this folder.
set -e
for name in edits repeats moves; do
  total=$(wc -l < "$name-a.txt")
  removed=$(diff --minimal "$name-a.txt" "$name-b.txt" | grep -c '^<' || true)
  echo "$name $((total - removed))"
done > expected-unchanged.txt
