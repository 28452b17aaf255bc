#!/usr/bin/env python3
"""Code size of a wasm build by part, from its function names (link with --profiling-funcs).
Usage: tools/web/code-size.py monster-match.wasm"""
import re
import sys


def leb(data, at):
    value = shift = 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return value, at


def sections(data):
    at = 8
    while at < len(data):
        kind = data[at]
        size, at = leb(data, at + 1)
        yield kind, data[at:at + size]
        at += size


data = open(sys.argv[1], 'rb').read()
imported = 0
bodies, names = [], {}
for kind, body in sections(data):
    if kind == 2:  # imports: functions among them come first in the index space
        count, at = leb(body, 0)
        for _ in range(count):
            for _ in range(2):
                length, at = leb(body, at)
                at += length
            what = body[at]
            at += 1
            if what == 0:
                _, at = leb(body, at)
                imported += 1
            elif what == 1:
                at += 1
                flags, at = leb(body, at)
                _, at = leb(body, at)
                if flags & 1:
                    _, at = leb(body, at)
            elif what == 2:
                flags, at = leb(body, at)
                _, at = leb(body, at)
                if flags & 1:
                    _, at = leb(body, at)
            else:
                at += 2
    elif kind == 10:
        count, at = leb(body, 0)
        for _ in range(count):
            size, at = leb(body, at)
            bodies.append(size)
            at += size
    elif kind == 0:
        length, at = leb(body, 0)
        if body[at:at + length] != b'name':
            continue
        at += length
        while at < len(body):
            sub = body[at]
            size, at = leb(body, at + 1)
            if sub == 1:
                count, p = leb(body, at)
                for _ in range(count):
                    index, p = leb(body, p)
                    length, p = leb(body, p)
                    names[index] = body[p:p + length].decode('utf-8', 'replace')
                    p += length
            at += size

parts = [
    ('art', r'Korvane::Art::'), ('game', r'Korvane::'), ('engine', r'Engine::'), ('app', r'\bApp::'), ('SQLite', r'sqlite3|^fts5|^rtree|^json|^sqlite'),
    ('SDL2 and SDL_mixer', r'^SDL_|^Mix_|^Emscripten_|^SDL|^Blit|^SW_|^GLES2_|^egl|^WAV_'), ('FreeType and SDL_ttf', r'^FT_|^TTF_|^tt_|^cff|^ps_|^t1|^af_|^pfr|^sfnt|^ft_|^FTC|^gray|^pcf|^bdf|^T1|^t42|^otv|^gxv|^psh|^cid|^Ft|^tt|^TT_|^cf2_|^Load_|^load_|^BDF_|^bsdf|^sdf|^afm_|^Render_'),
    ('cairo', r'cairo'), ('pixman', r'pixman|^__bits_image|^fast_composite'), ('libpng and zlib', r'^png_|^inflate|^deflate|^adler|^crc|^zcalloc|^_tr_|^z'),
    ('Dear ImGui', r'ImGui|^Im[A-Z]|stb'), ('JSON', r'nlohmann'), ('CLI11', r'CLI::'), ('C++ library', r'^std::|__cxa|__cxx|^operator'),
]
totals = {}
for i, size in enumerate(bodies):
    name = names.get(imported + i, '')
    part = next((p for p, pattern in parts if re.search(pattern, name)), 'libc and the rest')
    totals[part] = totals.get(part, 0) + size
for part, size in sorted(totals.items(), key=lambda x: -x[1]):
    print(f'| {part} | {size / 1024:.0f} |')
print(f'| all code | {sum(bodies) / 1024:.0f} |')
