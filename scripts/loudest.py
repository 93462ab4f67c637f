#!/usr/bin/env python3
"""Prints, for each 16-bit mono WAV file, the RMS in dBFS of its loudest 0.1 s (taken every
10 ms), the measure by which the sound generator levels an effect's punch.

    loudest.py FILE...
"""
import array
import math
import sys
import wave

for path in sys.argv[1:]:
    with wave.open(path, "rb") as w:
        rate = w.getframerate()
        samples = array.array("h", w.readframes(w.getnframes()))
    window, step = rate // 10, rate // 100
    sums = [0.0]
    for s in samples:
        sums.append(sums[-1] + (s / 32768.0) ** 2)
    n = len(samples)
    best = max((sums[min(n, i + window)] - sums[i]) / window for i in range(0, max(1, n - window + 1), step))
    print(f"{20 * math.log10(math.sqrt(best)) if best > 0 else -120:.2f}")
