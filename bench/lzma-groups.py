#!/usr/bin/env python3
"""Raw LZMA2 (preset 9e) on a payload cut into solid groups, with and without the x86 filter.

    bench/lzma-groups.py ROOT OUTDIR GROUP_MB... [--jobs N] [--dict MB]

The files are concatenated in the order (extension, base name, path) and cut at file boundaries
into groups of at most GROUP_MB (a larger file is a group alone). Each group is compressed by the
xz command (the same liblzma the host build links) twice, as the packer's encoder does it
(dictionary = the group's size rounded up, at most 64 MB or --dict), and kept in OUTDIR for the decoder's
timing (bench/lzma_bench). Prints one row per group size: bytes without the filter, with it on
every group, with it on the groups of programs, and the better of the two per group, and the
encoding's CPU seconds.
"""
import concurrent.futures as cf
import os
import resource
import subprocess
import sys
import time

PROGRAMS = {'.exe', '.dll', '.sys', '.drv', '.ocx', '.cpl', '.ax', '.acm', '.tlb'}
MOST_DICT = 64 << 20


def ordered_files(root):
    files = []
    for d, _, fs in os.walk(root):
        for f in fs:
            files.append(os.path.relpath(os.path.join(d, f), root))
    files.sort(key=lambda n: (os.path.splitext(n)[1].lower(), os.path.basename(n).lower(), n))
    return files


def groups_of(root, files, group_bytes):
    groups, cur, size = [], [], 0
    for f in files:
        s = os.path.getsize(os.path.join(root, f))
        if cur and size + s > group_bytes:
            groups.append(cur)
            cur, size = [], 0
        cur.append(f)
        size += s
    if cur:
        groups.append(cur)
    return groups


def dictionary_for(size, most=MOST_DICT):
    # The smallest 2^n or 3 * 2^(n-1) that holds the group: what LZMA2's own property can name.
    d = 4096
    while d < size and d < most:
        d = d * 3 // 2 if (d & (d - 1)) == 0 else d // 3 * 4
    return min(d, most)


def compress(job):
    root, group, path, x86, most = job
    data = b''.join(open(os.path.join(root, f), 'rb').read() for f in group)
    args = ['xz', '--format=raw'] + (['--x86'] if x86 else []) + [f'--lzma2=preset=9e,dict={dictionary_for(len(data), most)}', '-c']
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    with open(path, 'wb') as out:
        subprocess.run(args, input=data, stdout=out, check=True)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    programs = sum(os.path.getsize(os.path.join(root, f)) for f in group
                   if os.path.splitext(f)[1].lower() in PROGRAMS)
    return len(data), programs, os.path.getsize(path), after.ru_utime - before.ru_utime


def main():
    args = sys.argv[1:]
    jobs = 6
    if '--jobs' in args:
        i = args.index('--jobs')
        jobs = int(args[i + 1])
        del args[i:i + 2]
    most = MOST_DICT
    if '--dict' in args:
        i = args.index('--dict')
        most = int(args[i + 1]) << 20
        del args[i:i + 2]
    root, outdir, sizes = args[0], args[1], [int(a) for a in args[2:]]
    files = ordered_files(root)
    print('group_mb groups raw_bytes plain x86_all x86_programs best_per_group encode_cpu_s_plain encode_cpu_s_x86 wall_s')
    for mb in sizes:
        groups = groups_of(root, files, mb << 20)
        folder = os.path.join(outdir, f'{mb}' if most == MOST_DICT else f'{mb}-d{most >> 20}')
        os.makedirs(folder, exist_ok=True)
        work = [(root, g, os.path.join(folder, f'{i:03d}{".x86" if x86 else ""}.lzma2'), x86, most)
                for i, g in enumerate(groups) for x86 in (False, True)]
        start = time.time()
        # RUSAGE_CHILDREN is per process: one compression at a time per worker process.
        with cf.ProcessPoolExecutor(jobs) as ex:
            results = list(ex.map(compress, work))
        wall = time.time() - start
        plain, filtered = results[0::2], results[1::2]
        raw = sum(r[0] for r in plain)
        x86_programs = sum(f[2] if f[1] * 2 > f[0] else p[2] for p, f in zip(plain, filtered))
        best = sum(min(p[2], f[2]) for p, f in zip(plain, filtered))
        print(mb, len(groups), raw, sum(r[2] for r in plain), sum(r[2] for r in filtered), x86_programs, best,
              round(sum(r[3] for r in plain), 1), round(sum(r[3] for r in filtered), 1), round(wall, 1), flush=True)


if __name__ == '__main__':
    main()
