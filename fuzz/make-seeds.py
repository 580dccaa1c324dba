#!/usr/bin/env python3
"""Writes the small seed archives of the ZIP fuzz target into fuzz/corpus/zip."""
import io, os, struct, subprocess, zipfile, zlib

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "zip")
os.makedirs(out, exist_ok=True)
text = b"installer payload text " * 20


def archive(name, fill):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as z:
        fill(z)
    with open(os.path.join(out, name), "wb") as f:
        f.write(buffer.getvalue())


def mixed(z):
    z.writestr("readme.txt", text, zipfile.ZIP_DEFLATED)
    z.writestr("bin/", b"")
    z.writestr("bin/app.exe", bytes(range(256)), zipfile.ZIP_STORED)
    z.writestr("docs/guide/empty.txt", b"", zipfile.ZIP_DEFLATED)


def zip64(z):
    with z.open(zipfile.ZipInfo("big/a.txt"), "w", force_zip64=True) as f:
        f.write(text)
    z.writestr("b.txt", b"small", zipfile.ZIP_STORED)


def names(z):
    z.writestr("\u00dcber/\u0444\u0430\u0439\u043b.txt", b"utf8", zipfile.ZIP_DEFLATED)
    z.writestr("a/../b.txt", b"climbs", zipfile.ZIP_STORED)


archive("empty.zip", lambda z: None)
archive("mixed.zip", mixed)
archive("zip64.zip", zip64)
archive("names.zip", names)


def zstd_entries():
    """Method 93 (zstd), which Python's zipfile cannot write: the records put together by hand."""
    local, central = b"", b""
    for name, data in ((b"text.txt", text), (b"dir/empty.txt", b"")):
        frame = subprocess.run(["zstd", "-q", "-19", "-c"], input=data, capture_output=True, check=True).stdout
        crc = zlib.crc32(data)
        offset = len(local)
        local += struct.pack("<IHHHHHIIIHH", 0x04034B50, 63, 0x800, 93, 0, 0x21, crc, len(frame), len(data),
                             len(name), 0) + name + frame
        central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 63, 63, 0x800, 93, 0, 0x21, crc, len(frame),
                               len(data), len(name), 0, 0, 0, 0, 0x20, offset) + name
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, 2, 2, len(central), len(local), 0)
    with open(os.path.join(out, "zstd.zip"), "wb") as f:
        f.write(local + central + end)


zstd_entries()


def solid_group():
    """A solid group: three files in one zstd stream carried by the first entry, whose group field
    ("TV": codec 1, three entries) the others follow without data of their own."""
    files = ((b"a.txt", text), (b"b/empty.txt", b""), (b"b/c.txt", text[::-1]))
    stream = subprocess.run(["zstd", "-q", "-19", "-c"], input=b"".join(d for _, d in files), capture_output=True,
                            check=True).stdout
    local, central = b"", b""
    for i, (name, data) in enumerate(files):
        crc, packed = zlib.crc32(data), stream if i == 0 else b""
        extra = struct.pack("<HHBI", 0x5654, 5, 1, len(files)) if i == 0 else b""
        offset = len(local)
        local += struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 0x800, 0x5654, 0, 0x21, crc, len(packed), len(data),
                             len(name), 0) + name + packed
        central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, 0x800, 0x5654, 0, 0x21, crc, len(packed),
                               len(data), len(name), len(extra), 0, 0, 0, 0x20, offset) + name + extra
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(files), len(files), len(central), len(local), 0)
    with open(os.path.join(out, "solid.zip"), "wb") as f:
        f.write(local + central + end)


solid_group()


def uninstaller_frame():
    """The one-frame form the installer carries its uninstaller in: size and checksum recorded."""
    os.makedirs(os.path.join(out, "..", "zstd"), exist_ok=True)
    frame = subprocess.run(["zstd", "-q", "-19", "--check", "-c"], input=b"MZ" + text, capture_output=True,
                           check=True).stdout
    with open(os.path.join(out, "..", "zstd", "frame.zst"), "wb") as f:
        f.write(frame)


uninstaller_frame()
