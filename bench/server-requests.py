#!/usr/bin/env python3
"""server-requests.py TRACE [FROM [TO]]: counts the Wine server requests in a +server trace
(the server's own output, WINEDEBUG=+server on the server), by request name, of the processes
that began between byte offsets FROM and TO of the trace (a run's slice) and every thread they
started. Prints one "name<TAB>count" line per request, the total first."""
import re
import sys
from collections import Counter

path = sys.argv[1]
start = int(sys.argv[2]) if len(sys.argv) > 2 else 0
end = int(sys.argv[3]) if len(sys.argv) > 3 else None

request = re.compile(r"^([0-9a-f]{4,8}): ([a-z_0-9]+)\( ")
reply = re.compile(r"^([0-9a-f]{4,8}): ([a-z_0-9]+)\(\) = [A-Z_0-9]+ \{ (.*)")
field = lambda text, name: (re.search(r"\b" + name + r"=([0-9a-f]+)", text) or [None, None])[1]

with open(path, "rb") as f:
    f.seek(start)
    data = f.read() if end is None else f.read(end - start)

pid_of = {}   # thread id -> process id, for the processes that began in the slice
pending = {}  # thread id -> the process handle of its new_thread request
counts = Counter()
for raw in data.decode("utf-8", "replace").splitlines():
    m = reply.match(raw)
    if m:
        tid, name, rest = m.groups()
        if name == "init_first_thread":
            pid_of[field(rest, "tid")] = field(rest, "pid")
        elif name == "new_thread" and pending.get(tid) == "ffffffff" and tid in pid_of:
            pid_of[field(rest, "tid")] = pid_of[tid]
        continue
    m = request.match(raw)
    if not m:
        continue
    tid, name = m.groups()
    if name == "new_thread":
        pending[tid] = field(raw, "process")
    if tid in pid_of or name == "init_first_thread":
        counts[name] += 1

print("total\t%d" % sum(counts.values()))
for name, n in counts.most_common():
    print("%s\t%d" % (name, n))
