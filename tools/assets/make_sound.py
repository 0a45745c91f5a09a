#!/usr/bin/env python3
"""Writes assets/sound/karta.wav, the sound played after a card has been read.

Two short rising sine tones (like a till's confirmation beep) with soft edges, 22 050 Hz, 16-bit
mono, about a quarter of a second. Deterministic: the same bytes every run.
Usage: tools/assets/make_sound.py [OUTPUT]
"""
import math
import os
import struct
import sys
import wave

RATE = 22050
TONES = [(1318.5, 0.090), (1760.0, 0.140)]  # E6 then A6, seconds
GAP = 0.020
VOLUME = 0.45
FADE = 0.008  # seconds of fade in and out of each tone, against clicks


def tone(freq, seconds):
    n = int(RATE * seconds)
    fade = int(RATE * FADE)
    out = []
    for i in range(n):
        envelope = min(1.0, i / fade, (n - 1 - i) / fade)
        # A little of the octave makes it brighter on small speakers.
        x = math.sin(2 * math.pi * freq * i / RATE) + 0.25 * math.sin(4 * math.pi * freq * i / RATE)
        out.append(int(round(32767 * VOLUME * envelope * x / 1.25)))
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets", "sound",
                                                               "karta.wav")
    samples = []
    for i, (freq, seconds) in enumerate(TONES):
        if i:
            samples += [0] * int(RATE * GAP)
        samples += tone(freq, seconds)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(struct.pack("<%dh" % len(samples), *samples))


if __name__ == "__main__":
    main()
