#!/usr/bin/env python3
"""Reads what the tests ask of a Windows program, written apart from the packer's own code.

pe_info.py strings FILE      the version block's strings and fixed versions, one "Key=Value" a line
pe_info.py icons FILE        the icon group: "WIDTHxHEIGHT BITS BYTES" per image, each checked
                             against its RT_ICON resource
pe_info.py checksum FILE     "ok", or the stored and the computed checksum
pe_info.py part FILE TAG OUT writes the package part TAG (UNIN, CONF...) of an installer to OUT (decoded)
"""
import struct
import subprocess
import tempfile
import sys


class Pe:
    def __init__(self, data):
        self.data = data
        nt = struct.unpack_from("<I", data, 0x3C)[0]
        assert data[nt:nt + 4] == b"PE\0\0", "not a PE file"
        count, opt_size = struct.unpack_from("<H", data, nt + 6)[0], struct.unpack_from("<H", data, nt + 20)[0]
        self.optional = nt + 24
        self.checksum_at = self.optional + 64
        dirs = self.optional + (112 if struct.unpack_from("<H", data, self.optional)[0] == 0x20B else 96)
        self.dirs = [struct.unpack_from("<II", data, dirs + 8 * i) for i in range(16)]
        table = self.optional + opt_size
        self.sections = []
        for i in range(count):
            name, vsize, va, rsize, raw = struct.unpack_from("<8sIIII", data, table + 40 * i)
            self.sections.append((name.rstrip(b"\0").decode(), vsize, va, rsize, raw))

    def at(self, rva):
        for _, vsize, va, rsize, raw in self.sections:
            if va <= rva < va + max(vsize, rsize):
                return raw + rva - va
        raise ValueError("address %#x in no section" % rva)

    def resources(self):
        """{(type, name, language): bytes}; names are numbers or strings."""
        base = self.at(self.dirs[2][0])
        out = {}

        def entries(offset):
            named, ids = struct.unpack_from("<HH", self.data, base + offset + 12)
            for i in range(named + ids):
                name, target = struct.unpack_from("<II", self.data, base + offset + 16 + 8 * i)
                if name & 0x80000000:
                    s = base + (name & 0x7FFFFFFF)
                    n = struct.unpack_from("<H", self.data, s)[0]
                    name = self.data[s + 2:s + 2 + 2 * n].decode("utf-16-le")
                yield name, target

        for t, t_dir in entries(0):
            for n, n_dir in entries(t_dir & 0x7FFFFFFF):
                for lang, leaf in entries(n_dir & 0x7FFFFFFF):
                    rva, size = struct.unpack_from("<II", self.data, base + leaf)
                    at = self.at(rva)
                    out[(t, n, lang)] = self.data[at:at + size]
        return out

    def checksum(self):
        data = bytearray(self.data)
        data[self.checksum_at:self.checksum_at + 4] = b"\0\0\0\0"
        if len(data) % 2:
            data += b"\0"
        total = 0
        for (word,) in struct.iter_unpack("<H", data):
            total += word
            total = (total & 0xFFFF) + (total >> 16)
        total = (total & 0xFFFF) + (total >> 16)
        return (total + len(self.data)) & 0xFFFFFFFF


def one(resources, kind):
    found = [v for (t, _, _), v in resources.items() if t == kind]
    assert len(found) == 1, "%d resources of type %d" % (len(found), kind)
    return found[0]


def version_strings(block):
    """Walks the version block's tree; yields (key, value) for strings, and the fixed versions."""
    def walk(at, end, path):
        while at + 6 <= end:
            length, value_length, kind = struct.unpack_from("<HHH", block, at)
            assert length >= 6, "a version block of length %d" % length
            key_end = at + 6
            while block[key_end:key_end + 2] != b"\0\0":
                key_end += 2
            key = block[at + 6:key_end].decode("utf-16-le")
            value = (key_end + 2 + 3) & ~3
            if key == "VS_VERSION_INFO":
                sig, _, fms, fls, pms, pls = struct.unpack_from("<6I", block, value)
                assert sig == 0xFEEF04BD, "no fixed file information"
                yield "FixedFileVersion", "%d.%d.%d.%d" % (fms >> 16, fms & 0xFFFF, fls >> 16, fls & 0xFFFF)
                yield "FixedProductVersion", "%d.%d.%d.%d" % (pms >> 16, pms & 0xFFFF, pls >> 16, pls & 0xFFFF)
            if len(path) == 3 and path[1] == "StringFileInfo":
                yield key, block[value:value + 2 * value_length].decode("utf-16-le").rstrip("\0")
                children = at + length
            else:
                children = (value + (value_length if kind == 0 else 2 * value_length) + 3) & ~3
            yield from walk(children, at + length, path + [key])
            at = (at + length + 3) & ~3
    yield from walk(0, len(block), [])


def main():
    command, path = sys.argv[1], sys.argv[2]
    with open(path, "rb") as f:
        pe = Pe(f.read())
    if command == "strings":
        for key, value in version_strings(one(pe.resources(), 16)):
            print("%s=%s" % (key, value))
    elif command == "icons":
        res = pe.resources()
        group = one(res, 14)
        reserved, kind, count = struct.unpack_from("<HHH", group, 0)
        assert (reserved, kind) == (0, 1), "not an icon group"
        for i in range(count):
            w, h, _, _, _, bits, size, ident = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
            image = [v for (t, n, _), v in res.items() if t == 3 and n == ident]
            assert len(image) == 1 and len(image[0]) == size, "icon %d: no image of %d bytes" % (ident, size)
            print("%dx%d %d %d" % (w or 256, h or 256, bits, size))
    elif command == "checksum":
        stored = struct.unpack_from("<I", pe.data, pe.checksum_at)[0]
        computed = pe.checksum()
        print("ok" if stored == computed else "stored %#x, computed %#x" % (stored, computed))
    elif command == "part":
        data = pe.data
        sec_offset, sec_size = pe.dirs[4]
        end = sec_offset if sec_size else len(data)
        magic, block_length, dir_offset, parts, _ = struct.unpack_from("<8sQQII", data, end - 64)
        assert magic == b"TavPack1", "no package block"
        start = end - block_length
        for i in range(parts):
            tag, offset, length = struct.unpack_from("<4sQQ", data, start + dir_offset + 20 * i)
            if tag.decode() == sys.argv[3]:
                part = data[start + offset:start + offset + length]
                # The uninstaller rides as one zstd frame, written against the program before the
                # block without its first 4 KB: the file it stands for is the decoded one.
                if part[:4] == b"\x28\xb5\x2f\xfd":
                    with tempfile.NamedTemporaryFile() as prefix:
                        prefix.write(data[4096:start])
                        prefix.flush()
                        part = subprocess.run(["zstd", "-dc", "--patch-from=" + prefix.name], input=part,
                                              stdout=subprocess.PIPE, check=True).stdout
                with open(sys.argv[4], "wb") as out:
                    out.write(part)
                return
        sys.exit("no part " + sys.argv[3])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
