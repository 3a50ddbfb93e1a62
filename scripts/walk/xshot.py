#!/usr/bin/env python3
"""Writes the X display's root window (or the part X Y W H of it) as a PNG: xshot.py FILE [X Y W H].

For machines without ImageMagick's import or xwd: libX11 through ctypes, the PNG through zlib.
Takes the display from DISPLAY; a 24- or 32-bit TrueColor screen (Xvfb's -screen 0 WxHx24).
"""
import ctypes
import ctypes.util
import struct
import sys
import zlib


class XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage, up to the channel masks.
    _fields_ = [
        ("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
        ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
        ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
        ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
        ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong),
    ]


def png(path, width, height, rgb_rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + row for row in rgb_rows)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        out.write(chunk(b"IEND", b""))


def shift_of(mask):
    shift = 0
    while mask and not mask & 1:
        mask >>= 1
        shift += 1
    return shift


def main():
    if len(sys.argv) not in (2, 6):
        sys.exit("usage: xshot.py FILE [X Y W H]")
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XDefaultScreen.argtypes = [ctypes.c_void_p]
    x11.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XGetImage.restype = ctypes.POINTER(XImage)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                              ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("xshot.py: cannot open the display")
    screen = x11.XDefaultScreen(display)
    width, height = x11.XDisplayWidth(display, screen), x11.XDisplayHeight(display, screen)
    left = top = 0
    if len(sys.argv) == 6:
        left, top, w, h = (int(v) for v in sys.argv[2:])
        width, height = min(w, width - left), min(h, height - top)
    image = x11.XGetImage(display, x11.XDefaultRootWindow(display), left, top, width, height,
                          0xFFFFFFFF, 2)  # AllPlanes, ZPixmap
    if not image:
        sys.exit("xshot.py: the screen could not be read")
    img = image.contents
    if img.bits_per_pixel != 32:
        sys.exit(f"xshot.py: {img.bits_per_pixel} bits a pixel are not read here")
    data = ctypes.string_at(img.data, img.bytes_per_line * img.height)
    rs, gs, bs = shift_of(img.red_mask), shift_of(img.green_mask), shift_of(img.blue_mask)
    rows = []
    for y in range(img.height):
        line = data[y * img.bytes_per_line: y * img.bytes_per_line + 4 * img.width]
        pixels = struct.unpack(f"<{img.width}I", line)
        row = bytearray(3 * img.width)
        row[0::3] = bytes((p >> rs) & 0xFF for p in pixels)
        row[1::3] = bytes((p >> gs) & 0xFF for p in pixels)
        row[2::3] = bytes((p >> bs) & 0xFF for p in pixels)
        rows.append(bytes(row))
    png(sys.argv[1], img.width, img.height, rows)
    x11.XCloseDisplay(display)


if __name__ == "__main__":
    main()
