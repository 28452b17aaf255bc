#!/usr/bin/env python3
"""Where a running process's resident memory goes, by kind, read from /proc/PID/smaps.

    tools/memory-map.py PID [--json] [--program NAME]

Kinds: the program's own code and data; LLVM's code (Mesa's software GL compiles its
shaders with it); Mesa's GL driver and the GL libraries; every other library; the X
server's shared memory (the window's picture); the heap (glibc's main arena, the
arenas of other threads, and blocks of 128 KB or more that glibc maps by themselves);
code Mesa compiles at run time (anonymous executable pages); the threads' stacks, each
told apart by the stack pointer the thread sleeps with (/proc/PID/task/TID/syscall,
which needs to be allowed to trace the process). "shared" is what other processes may
hold too (a library's unmodified pages).
"""
import json
import os
import re
import sys

GL = ("swrast_dri", "libgallium", "libGL", "libGLX", "libGLdispatch", "libglapi", "libEGL", "libgbm",
      "libdrm", "kms_swrast", "_dri.so")
HEAP_MAX = 64 << 20  # glibc's arena heaps are this large and aligned to it on 64-bit


def mappings(pid):
    out, cur = [], None
    head = re.compile(r"^([0-9a-f]+)-([0-9a-f]+) (\S+) \S+ \S+ \d+\s*(.*)$")
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            m = head.match(line)
            if m:
                cur = {"start": int(m.group(1), 16), "end": int(m.group(2), 16), "perms": m.group(3),
                       "path": m.group(4), "rss": 0, "shared": 0}
                out.append(cur)
                continue
            key, _, rest = line.partition(":")
            if key == "Rss":
                cur["rss"] = int(rest.split()[0])
            elif key in ("Shared_Clean", "Shared_Dirty"):
                cur["shared"] += int(rest.split()[0])
    return out


def stack_pointers(pid):
    """Each thread's stack pointer and name, where the kernel tells it."""
    sps = []
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/syscall") as f:
                fields = f.read().split()
            with open(f"/proc/{pid}/task/{tid}/comm") as f:
                name = f.read().strip()
        except OSError:
            continue
        if len(fields) >= 2 and fields[-2].startswith("0x"):
            sps.append((int(fields[-2], 16), name))
    return sps


def classify(pid, program):
    maps = mappings(pid)
    sps = stack_pointers(pid)
    kinds = {}

    def add(kind, m):
        k = kinds.setdefault(kind, {"rss_kb": 0, "shared_kb": 0, "mappings": 0})
        k["rss_kb"] += m["rss"]
        k["shared_kb"] += m["shared"]
        k["mappings"] += 1

    for i, m in enumerate(maps):
        path = m["path"]
        name = os.path.basename(path)
        stack_of = [n for sp, n in sps if m["start"] <= sp < m["end"]]
        if path == "[stack]":
            add("stack of the main thread", m)
        elif stack_of:
            add("thread stacks", m)
        elif path == "[heap]":
            add("heap: main arena", m)
        elif path.startswith("/SYSV") or path.startswith("/dev/shm") or path.startswith("/memfd:"):
            add("shared memory (X's picture of the window)", m)
        elif path.startswith("["):
            add("kernel ([vdso], [vvar])", m)
        elif path and program and os.path.realpath(path) == os.path.realpath(program):
            add("the program", m)
        elif "libLLVM" in name:
            add("LLVM's code", m)
        elif path and any(g in name for g in GL):
            add("Mesa and the GL libraries", m)
        elif path and (".so" in name):
            add("other libraries", m)
        elif path:
            add("other files (caches, fonts, locale)", m)
        elif "x" in m["perms"]:
            add("code compiled at run time (Mesa's shaders)", m)
        elif m["start"] % HEAP_MAX == 0 and (m["end"] - m["start"] == HEAP_MAX or (
                i + 1 < len(maps) and maps[i + 1]["path"] == "" and maps[i + 1]["start"] == m["end"] and
                maps[i + 1]["perms"].startswith("---"))):
            # An arena's heap: aligned to its size, the part in use followed by the rest reserved.
            add("heap: other threads' arenas", m)
        else:
            add("heap: blocks of 128 KB and more, and other anonymous memory", m)
    return kinds


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    if not args:
        print(__doc__, file=sys.stderr)
        return 2
    pid = int(args[0])
    program = ""
    if "--program" in sys.argv:
        program = sys.argv[sys.argv.index("--program") + 1]
    else:
        try:
            program = os.readlink(f"/proc/{pid}/exe")
        except OSError:
            pass
    kinds = classify(pid, program)
    with open(f"/proc/{pid}/status") as f:
        status = dict(line.split(":", 1) for line in f if ":" in line)
    total = int(status["VmRSS"].split()[0])
    threads = int(status["Threads"])
    if "--json" in sys.argv:
        print(json.dumps({"rss_kb": total, "threads": threads, "kinds": kinds}))
        return 0
    print("resident %.1f MB, %d threads" % (total / 1024, threads))
    for kind, k in sorted(kinds.items(), key=lambda kv: -kv[1]["rss_kb"]):
        print("%8.1f MB  (shared %5.1f MB, %3d mappings)  %s" % (k["rss_kb"] / 1024, k["shared_kb"] / 1024,
                                                                  k["mappings"], kind))
    return 0


if __name__ == "__main__":
    sys.exit(main())
