#!/usr/bin/env bash
# Rebuilds icons.exe: a tiny Windows program with two icon groups whose pictures are plain colours,
# group 1: 16x16 green and 32x32 red; group 2: 48x48 blue.
set -euo pipefail
out=$(cd "$(dirname "$0")" && pwd)/icons.exe
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
python3 - <<'PY'
import struct
def dib(w, h, bgra):
    header = struct.pack('<IiiHHIIiiII', 40, w, 2 * h, 1, 32, 0, 0, 0, 0, 0, 0)
    return header + bytes(bgra) * (w * h) + b'\0' * (((w + 31) // 32) * 4 * h)
def ico(images):
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = data = b''
    for w, h, bgra in images:
        d = dib(w, h, bgra)
        entries += struct.pack('<BBBBHHII', w % 256, h % 256, 0, 0, 1, 32, len(d), offset + len(data))
        data += d
    return out + entries + data
open('first.ico', 'wb').write(ico([(16, 16, (0, 255, 0, 255)), (32, 32, (0, 0, 255, 255))]))
open('second.ico', 'wb').write(ico([(48, 48, (255, 0, 0, 255))]))
PY
printf '1 ICON "first.ico"\n2 ICON "second.ico"\n' > icons.rc
printf 'void start(void) {}\n' > main.c
i686-w64-mingw32-windres icons.rc -O coff -o icons.res
i686-w64-mingw32-gcc -Os -s -nostdlib -Wl,-e,_start -Wl,--subsystem,windows main.c icons.res -o "$out"
