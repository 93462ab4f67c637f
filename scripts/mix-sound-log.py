#!/usr/bin/env python3
"""Mixes the sound log of an irventa-sim dump into what the speakers play.

    mix-sound-log.py DUMP.json RUN_DIR FROM_MS SECONDS OUT_PREFIX

Writes OUT_PREFIX-mix.wav (everything), -music.wav (the tune alone), -effects.wav (the
effects alone) and -frequent.wav (the effects without the rare big moments: a ship lost, the
torpedo's blast, an extra life, an upgrade): 16-bit mono at 44.1 kHz, the channels summed at full volume as the mixer does,
without any master gain. Each sound file plays on its own channel; the three tunes share one.
A "play" starts the channel's file from its beginning, "resume" and "continue" go on from
where it stopped, "stop" and "close" silence it.
"""
import array
import json
import sys
import wave

MUSIC = {"sounds/mus1.wav", "sounds/nachalo.wav", "sounds/gameover.wav"}
RARE = {"sounds/vzryvfl.wav", "sounds/vzryvt.wav", "sounds/zhizn.wav", "sounds/uluch.wav",
        "sounds/uluch2.wav"}
RATE = 44100


def load(path):
    with wave.open(path, "rb") as w:
        if w.getnchannels() != 1 or w.getsampwidth() != 2 or w.getframerate() != RATE:
            sys.exit(f"{path}: not 16-bit mono at {RATE} Hz")
        return array.array("h", w.readframes(w.getnframes()))


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    dump, run_dir, start_ms, seconds, out = sys.argv[1:]
    start = int(start_ms) * RATE // 1000
    length = int(float(seconds) * RATE)
    events = json.load(open(dump))["sounds"]
    files = {}
    tracks = {"music": [0] * length, "frequent": [0] * length, "rare": [0] * length}
    # Each channel: (file, sample it started from, the sample of the file it started at).
    playing = {}

    def render(channel, until):
        if channel not in playing:
            return
        name, began, offset = playing[channel]
        samples = files.setdefault(name, load(f"{run_dir}/{name}"))
        track = tracks["music" if name in MUSIC else "rare" if name in RARE else "frequent"]
        for t in range(max(began, start), min(until, began + len(samples) - offset, start + length)):
            track[t - start] += samples[offset + t - began]

    stopped_at = {}
    for e in events:
        t = e["time"] * RATE // 1000
        name = e["file"]
        channel = "music" if name in MUSIC else name
        what = e["what"]
        if what in ("play", "resume", "continue"):
            render(channel, t)
            offset = 0 if what == "play" else stopped_at.get(channel, 0)
            playing[channel] = (name, t, offset)
        elif what in ("stop", "close"):
            if channel in playing and playing[channel][0] == name:
                render(channel, t)
                _, began, offset = playing.pop(channel)
                stopped_at[channel] = offset + t - began
    for channel in list(playing):
        render(channel, start + length)

    def write(path, samples):
        clipped = array.array("h", (max(-32768, min(32767, s)) for s in samples))
        with wave.open(path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(clipped.tobytes())

    effects = [a + b for a, b in zip(tracks["frequent"], tracks["rare"])]
    write(f"{out}-music.wav", tracks["music"])
    write(f"{out}-frequent.wav", tracks["frequent"])
    write(f"{out}-effects.wav", effects)
    write(f"{out}-mix.wav", [a + b for a, b in zip(tracks["music"], effects)])


main()
