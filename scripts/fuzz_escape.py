#!/usr/bin/env python3
"""Copies the source tree for the fuzz build, writing every non-ASCII character of a narrow
string or character literal as octal escapes of its Shift-JIS bytes.

The normal build turns such characters into Shift-JIS with -fexec-charset=CP932; clang has
no such option, so the copy carries the same bytes spelled out. The conversion goes through
the same iconv converter that GCC uses, so the literals stay byte-identical. Comments, wide
and UTF-8 literals (L"", u"", U"", u8"") and code outside literals are copied unchanged. A raw
literal holding non-ASCII text is rewritten as an ordinary one.

Usage: fuzz_escape.py SOURCE_ROOT TARGET_ROOT < list of relative paths
Only files whose content changed are written, so an incremental build stays incremental;
files of the target that are no longer listed are removed.
"""
import os
import subprocess
import sys

SOURCE_SUFFIXES = ('.cpp', '.cc', '.h', '.hpp', '.inc')
PREFIXES = {'': 'narrow', 'u8': 'other', 'u': 'other', 'U': 'other', 'L': 'other'}
RAW_PREFIXES = {'R': 'narrow', 'u8R': 'other', 'uR': 'other', 'UR': 'other', 'LR': 'other'}


def is_ident_start(c):
    return c.isascii() and (c.isalpha() or c == '_')


def is_ident(c):
    return c.isascii() and (c.isalnum() or c == '_')


def scan(text, convert):
    """Returns text with convert(ch) in place of each non-ASCII character of a narrow literal."""
    out = []
    i, n = 0, len(text)

    def quoted(i, quote, narrow):
        # i is just past the opening quote; returns the index past the closing one.
        while i < n:
            c = text[i]
            if c == '\\' and i + 1 < n:
                out.append(text[i:i + 2])
                i += 2
                continue
            if c == quote or c == '\n':
                out.append(c)
                return i + 1
            out.append(convert(c) if narrow and not c.isascii() else c)
            i += 1
        return i

    def raw(i, narrow):
        # i is just past R" (the prefix is the last piece out); returns the index past the
        # closing delimiter.
        open_paren = text.index('(', i)
        delim = text[i:open_paren]
        close = text.index(')' + delim + '"', open_paren)
        body = text[open_paren + 1:close]
        end = close + len(delim) + 2
        if not narrow or body.isascii():
            out.append(text[i - 1:end])
            return end
        # An ordinary literal with the same bytes.
        out.pop()  # the R prefix
        pieces = ['"']
        for c in body:
            if c == '\\':
                pieces.append('\\\\')
            elif c == '"':
                pieces.append('\\"')
            elif c == '\n':
                pieces.append('\\n')
            elif not c.isascii():
                pieces.append(convert(c))
            elif ord(c) < 32 or c == '?':
                pieces.append('\\%03o' % ord(c))
            else:
                pieces.append(c)
        pieces.append('"')
        out.append(''.join(pieces))
        return end

    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            j = n if j < 0 else j
            out.append(text[i:j])
            i = j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(text[i:j])
            i = j
        elif is_ident_start(c):
            j = i
            while j < n and is_ident(text[j]):
                j += 1
            word = text[i:j]
            out.append(word)
            i = j
            if i < n and text[i] == '"' and word in RAW_PREFIXES:
                i = raw(i + 1, RAW_PREFIXES[word] == 'narrow')
            elif i < n and text[i] in '"\'' and word in PREFIXES:
                out.append(text[i])
                i = quoted(i + 1, text[i], False)
        elif c.isdigit() or (c == '.' and i + 1 < n and text[i + 1].isdigit()):
            # A number, whose digit separators (1'024'000) are no character literals.
            j = i + 1
            while j < n and (is_ident(text[j]) or text[j] in ".'" or
                             (text[j] in '+-' and text[j - 1] in 'eEpP')):
                j += 1
            out.append(text[i:j])
            i = j
        elif c in '"\'':
            out.append(c)
            i = quoted(i + 1, c, True)
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def to_cp932(chars):
    """The octal escapes of each character's Shift-JIS bytes, by one run of iconv."""
    chars = sorted(chars)
    if not chars:
        return {}
    data = '\n'.join(chars).encode('utf-8')
    r = subprocess.run(['iconv', '-f', 'UTF-8', '-t', 'CP932'], input=data, capture_output=True)
    if r.returncode != 0:
        sys.exit('fuzz_escape: iconv: ' + r.stderr.decode(errors='replace'))
    # Shift-JIS trail bytes are never 0x0A, so the lines split where the characters do.
    encoded = r.stdout.split(b'\n')
    if len(encoded) != len(chars):
        sys.exit('fuzz_escape: iconv gave %d characters for %d' % (len(encoded), len(chars)))
    return {c: ''.join('\\%03o' % b for b in e) for c, e in zip(chars, encoded)}


def main():
    src_root, dst_root = sys.argv[1], sys.argv[2]
    paths = [p for p in sys.stdin.read().split('\n') if p]
    texts = {}
    needed = set()

    def collect(c):
        needed.add(c)
        return c

    for p in paths:
        if p.endswith(SOURCE_SUFFIXES):
            with open(os.path.join(src_root, p), encoding='utf-8') as f:
                texts[p] = f.read()
            scan(texts[p], collect)
    table = to_cp932(needed)
    for p in paths:
        src = os.path.join(src_root, p)
        dst = os.path.join(dst_root, p)
        if p in texts:
            data = scan(texts[p], table.__getitem__).encode('utf-8')
        else:
            with open(src, 'rb') as f:
                data = f.read()
        try:
            with open(dst, 'rb') as f:
                if f.read() == data:
                    continue
        except OSError:
            pass
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        with open(dst, 'wb') as f:
            f.write(data)
        os.chmod(dst, os.stat(src).st_mode & 0o777)
    listed = set(paths)
    for folder, _, files in os.walk(dst_root):
        for name in files:
            rel = os.path.relpath(os.path.join(folder, name), dst_root)
            if rel not in listed:
                os.remove(os.path.join(folder, name))


if __name__ == '__main__':
    main()
