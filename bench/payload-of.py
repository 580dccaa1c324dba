#!/usr/bin/env python3
"""payload-of.py INSTALLER OUT: writes the payload archive a packed installer carries to OUT
(the block the packer appends: parts, directory of 20-byte entries, 64-byte trailer)."""
import struct, sys

data = open(sys.argv[1], "rb").read()
trailer = data[-64:]
assert trailer[:8] == b"TavPack1", "not a packed installer"
length, directory, count = struct.unpack_from("<QQI", trailer, 8)
start = len(data) - length
for i in range(count):
    tag, offset, size = struct.unpack_from("<4sQQ", data, start + directory + 20 * i)
    if tag == b"PROG":
        open(sys.argv[2], "wb").write(data[start + offset:start + offset + size])
        break
else:
    sys.exit("no payload in " + sys.argv[1])
