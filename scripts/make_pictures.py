# Writes the input program's pictures into install/scr (or the folder given): the splash
# odrix.bmp (616 x 478), the page arrows uparr2.bmp and dwarr2.bmp (32 x 32), the side
# panel's scroll picture lfarr.bmp (20 x 336), the list window's paging arrows uparr.bmp and
# dwarr.bmp (128 x 16), the sketches of the cantilever panels cgfig.bmp and csfig.bmp
# (200 x 140), and the sketches of the basement and footing forms boxfig.bmp (448 x 160) and
# ftfig.bmp (320 x 128), 8 bits a pixel, uncompressed.
import struct
W, H = 616, 478
pal = []
# 0-63: background gradient, deep blue to teal
for i in range(64):
    t = i / 63
    pal.append((int(20 + 10 * t), int(30 + 90 * t), int(70 + 80 * t)))
pal += [(255, 255, 255), (200, 210, 220), (150, 160, 175), (60, 70, 90), (240, 200, 80), (30, 40, 60)]
WHITE, LIGHT, MID, DARK, GOLD, INK = range(64, 70)
while len(pal) < 256:
    pal.append((0, 0, 0))
px = [[0] * W for _ in range(H)]  # row 0 = top
for y in range(H):
    c = min(63, (y * 64) // H)
    for x in range(W):
        px[y][x] = c
def rect(x0, y0, x1, y1, c):
    for y in range(max(0, y0), min(H, y1)):
        for x in range(max(0, x0), min(W, x1)):
            px[y][x] = c
def frame(x0, y0, x1, y1, c):
    rect(x0, y0, x1, y0 + 1, c); rect(x0, y1 - 1, x1, y1, c)
    rect(x0, y0, x0 + 1, y1, c); rect(x1 - 1, y0, x1, y1, c)
# plan grid in the lower part
for gx in range(40, 580, 60):
    rect(gx, 300, gx + 1, 440, DARK)
for gy in range(300, 441, 35):
    rect(40, gy, 581, gy + 1, DARK)
# a three-storey wall building
bx0, bx1, base = 300, 560, 290
rect(bx0, 150, bx1, base, LIGHT)
frame(bx0, 150, bx1, base, INK)
for s in range(3):
    y0 = 160 + s * 44
    rect(bx0, y0 + 36, bx1, y0 + 38, MID)
    for k in range(5):
        x0 = bx0 + 16 + k * 50
        rect(x0, y0 + 6, x0 + 28, y0 + 30, DARK)
        frame(x0, y0 + 6, x0 + 28, y0 + 30, INK)
rect(bx0 - 10, base, bx1 + 10, base + 6, MID)
# the name in a blocky letter set
font = {
 'V': ["10001","10001","10001","10001","01010","01010","00100"],
 'E': ["11111","10000","10000","11110","10000","10000","11111"],
 'R': ["11110","10001","10001","11110","10100","10010","10001"],
 'T': ["11111","00100","00100","00100","00100","00100","00100"],
 'A': ["01110","10001","10001","11111","10001","10001","10001"],
 '4': ["00010","00110","01010","10010","11111","00010","00010"],
 ' ': ["00000"] * 7,
}
def text(s, x, y, scale, c):
    for ch in s:
        g = font[ch]
        for r, row in enumerate(g):
            for k, b in enumerate(row):
                if b == '1':
                    rect(x + k * scale, y + r * scale, x + (k + 1) * scale, y + (r + 1) * scale, c)
        x += 6 * scale
text("VERTA 4", 40, 70, 6, WHITE)
rect(40, 122, 260, 125, GOLD)
rows = b''.join(bytes(px[y]) for y in range(H - 1, -1, -1))  # bottom row first
assert W % 4 == 0
ctab = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in pal)
off = 14 + 40 + len(ctab)
hdr = b'BM' + struct.pack('<IHHI', off + len(rows), 0, 0, off)
info = struct.pack('<IiiHHIIiiII', 40, W, H, 1, 8, 0, len(rows), 2835, 2835, 256, 0)
import os, sys
folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'install', 'scr')
open(os.path.join(folder, 'odrix.bmp'), 'wb').write(hdr + info + ctab + rows)

# An 8-bit picture of W x H pixels (px: rows from the top, palette indices; W a multiple of 4).
def write_bmp8(path, W, H, pal, px):
    rows = b''.join(bytes(px[y]) for y in range(H - 1, -1, -1))
    ctab = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in pal)
    off = 14 + 40 + len(ctab)
    hdr = b'BM' + struct.pack('<IHHI', off + len(rows), 0, 0, off)
    info = struct.pack('<IiiHHIIiiII', 40, W, H, 1, 8, 0, len(rows), 2835, 2835, 256, 0)
    open(path, 'wb').write(hdr + info + ctab + rows)

# Page arrows of the project selection screen: 32 x 32, a raised button with a triangle.
def arrow_bmp(path, up):
    W = H = 32
    pal = [(192, 192, 192), (255, 255, 255), (96, 96, 96), (0, 0, 0), (20, 60, 140)]
    pal += [(0, 0, 0)] * (256 - len(pal))
    px = [[0] * W for _ in range(H)]  # row 0 = top
    for i in range(W):
        px[0][i] = px[i][0] = 1
        px[H - 1][i] = px[i][W - 1] = 3
        px[H - 2][i] = 2 if i > 0 else px[H - 2][i]
        px[i][W - 2] = 2 if i > 0 else px[i][W - 2]
    for r in range(12):
        y = 9 + r if up else 22 - r
        for x in range(16 - r, 16 + r):
            px[y][x] = 4
    write_bmp8(path, W, H, pal, px)

arrow_bmp(os.path.join(folder, 'uparr2.bmp'), True)
arrow_bmp(os.path.join(folder, 'dwarr2.bmp'), False)

# Scroll picture of the side panel: 20 x 336, an up arrow over the upper half and a down
# arrow over the lower half, each half a raised button of 20 x 168.
def scroll_bmp(path):
    W, H, half = 20, 336, 168
    pal = [(192, 192, 192), (255, 255, 255), (96, 96, 96), (0, 0, 0), (20, 60, 140)]
    pal += [(0, 0, 0)] * (256 - len(pal))
    px = [[0] * W for _ in range(H)]  # row 0 = top
    for top in (0, half):
        for i in range(W):
            px[top][i] = 1
            px[top + half - 1][i] = 3
        for y in range(top, top + half):
            px[y][0] = 1
            px[y][W - 1] = 3
        for r in range(8):
            y = top + 80 + r if top == 0 else top + 87 - r
            for x in range(10 - r, 10 + r):
                px[y][x] = 4
    write_bmp8(path, W, H, pal, px)

scroll_bmp(os.path.join(folder, 'lfarr.bmp'))

# Paging arrows of the list window: 128 x 16 raised bars with a triangle (back: pointing up,
# forward: pointing down), the size of the box that the list window inverts.
def bar_arrow_bmp(path, up):
    W, H = 128, 16
    pal = [(192, 192, 192), (255, 255, 255), (96, 96, 96), (0, 0, 0), (20, 60, 140)]
    pal += [(0, 0, 0)] * (256 - len(pal))
    px = [[0] * W for _ in range(H)]  # row 0 = top
    for x in range(W):
        px[0][x] = 1
        px[H - 1][x] = 3
        px[H - 2][x] = 2 if x > 0 else 1
    for y in range(H):
        px[y][0] = 1
        px[y][W - 1] = 3
        px[y][W - 2] = 2 if 0 < y else 1
    for r in range(6):
        y = 4 + r if up else 11 - r
        for x in range(64 - r - 1, 64 + r + 1):
            px[y][x] = 4
    write_bmp8(path, W, H, pal, px)

bar_arrow_bmp(os.path.join(folder, 'uparr.bmp'), True)
bar_arrow_bmp(os.path.join(folder, 'dwarr.bmp'), False)

# Sketches of the cantilever panels, 200 x 140: the member in black, the cantilever in grey,
# dimension lines in blue (start and length along the member, projection or angle across).
SK_W, SK_H = 200, 140
SK_PAL = [(192, 192, 192), (0, 0, 0), (160, 160, 160), (0, 0, 200), (255, 255, 255), (200, 0, 0)]
SK_PAL += [(0, 0, 0)] * (256 - len(SK_PAL))
SK_FACE, SK_INK, SK_GREY, SK_DIM, SK_WHITE, SK_RED = range(6)

def sketch():
    px = [[SK_FACE] * SK_W for _ in range(SK_H)]
    for x in range(SK_W):
        px[0][x] = SK_INK
        px[SK_H - 1][x] = SK_WHITE
    for y in range(SK_H):
        px[y][0] = SK_INK
        px[y][SK_W - 1] = SK_WHITE
    return px

def fill(px, x0, y0, x1, y1, c):
    for y in range(max(0, y0), min(SK_H, y1)):
        for x in range(max(0, x0), min(SK_W, x1)):
            px[y][x] = c

def line(px, x0, y0, x1, y1, c):
    n = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(n + 1):
        x = round(x0 + (x1 - x0) * i / n)
        y = round(y0 + (y1 - y0) * i / n)
        if 0 <= x < SK_W and 0 <= y < SK_H:
            px[y][x] = c

def dim_h(px, x0, x1, y, c):  # a horizontal dimension line with arrow heads and end ticks
    line(px, x0, y, x1, y, c)
    line(px, x0, y - 4, x0, y + 4, c)
    line(px, x1, y - 4, x1, y + 4, c)
    for k in range(1, 4):
        line(px, x0 + k, y - k, x0 + k, y + k, c)
        line(px, x1 - k, y - k, x1 - k, y + k, c)

def dim_v(px, x, y0, y1, c):
    line(px, x, y0, x, y1, c)
    line(px, x - 4, y0, x + 4, y0, c)
    line(px, x - 4, y1, x + 4, y1, c)
    for k in range(1, 4):
        line(px, x - k, y0 + k, x + k, y0 + k, c)
        line(px, x - k, y1 - k, x + k, y1 - k, c)

def cs_sketch(path):
    # The member from its start node (left) to its end node (right), the slab above it.
    px = sketch()
    fill(px, 70, 40, 160, 90, SK_GREY)          # the cantilever slab
    fill(px, 20, 90, 180, 96, SK_INK)           # the wall or beam
    fill(px, 16, 86, 26, 100, SK_RED)           # start node
    fill(px, 174, 86, 184, 100, SK_RED)         # end node
    dim_h(px, 21, 70, 112, SK_DIM)              # start
    dim_h(px, 70, 160, 126, SK_DIM)             # length
    dim_v(px, 176, 40, 90, SK_DIM)              # projection
    line(px, 70, 96, 70, 130, SK_DIM)
    line(px, 160, 96, 160, 130, SK_DIM)
    line(px, 160, 40, 180, 40, SK_DIM)
    write_bmp8(path, SK_W, SK_H, SK_PAL, px)

def cg_sketch(path):
    # A node with a cantilever beam leaving it at an angle within the quadrant.
    import math
    px = sketch()
    nx, ny = 60, 100
    fill(px, 10, ny - 2, 190, ny + 3, SK_GREY)   # the grid lines through the node
    fill(px, nx - 2, 10, nx + 3, 130, SK_GREY)
    ang = math.radians(35)
    L = 120
    ex, ey = nx + 8 + L * math.cos(ang), ny - 6 - L * math.sin(ang)
    for w in range(-2, 3):
        line(px, nx + 8, ny - 6 + w, round(ex), round(ey) + w, SK_INK)
    fill(px, nx - 5, ny - 5, nx + 6, ny + 6, SK_RED)   # the node
    dim_h(px, nx, nx + 8, ny + 20, SK_DIM)             # root offset along x
    dim_v(px, nx - 20, ny - 6, ny, SK_DIM)             # root offset along y
    for i in range(0, 41):                             # the angle from the quadrant's axis
        a = math.radians(35 * i / 40)
        px[round(ny - 6 - 50 * math.sin(a))][round(nx + 8 + 50 * math.cos(a))] = SK_DIM
    write_bmp8(path, SK_W, SK_H, SK_PAL, px)

cs_sketch(os.path.join(folder, 'csfig.bmp'))
cg_sketch(os.path.join(folder, 'cgfig.bmp'))

# The special-load choosers' pictures (48 x 48): tlNN.bmp the load diagram of load type NN
# over its load line, with the names its form asks for; ct1.bmp to ct3.bmp the cantilever
# point, uniform and triangular loads.
LD = 48
LD_PAL = [(220, 220, 220), (0, 0, 0), (150, 190, 230), (200, 40, 40), (60, 60, 160), (255, 255, 255)]
LD_PAL += [(0, 0, 0)] * (256 - len(LD_PAL))
LD_FACE, LD_INK, LD_LOAD, LD_POINT, LD_NAME, LD_WHITE = range(6)
TINY = {  # 3 x 5 glyphs
    'w': ["000", "000", "101", "111", "111"], 'P': ["110", "101", "110", "100", "100"],
    'D': ["110", "101", "101", "101", "110"], 'H': ["101", "101", "111", "101", "101"],
    'E': ["111", "100", "110", "100", "111"], 'a': ["000", "110", "011", "101", "111"],
    '0': ["111", "101", "101", "101", "111"], '1': ["010", "110", "010", "010", "111"],
    '2': ["110", "001", "010", "100", "111"], '3': ["110", "001", "010", "001", "110"],
    '4': ["101", "101", "111", "001", "001"],
}

def ld_canvas():
    return [[LD_FACE] * LD for _ in range(LD)]

def ld_put(px, x, y, c):
    if 0 <= x < LD and 0 <= y < LD:
        px[y][x] = c

def ld_line(px, x0, y0, x1, y1, c):
    n = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(n + 1):
        ld_put(px, round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

def ld_text(px, s, x, y, c=LD_NAME):
    for ch in s:
        for r, row in enumerate(TINY[ch]):
            for k, b in enumerate(row):
                if b == '1':
                    ld_put(px, x + k, y + r, c)
        x += 4

def ld_poly(px, pts, fill, ink):
    # Fills the polygon by rows (even-odd), then draws its outline.
    ys = [p[1] for p in pts]
    for y in range(int(min(ys)), int(max(ys)) + 1):
        xs = []
        for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
            if (y0 <= y < y1) or (y1 <= y < y0):
                xs.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
        xs.sort()
        for a, b in zip(xs[::2], xs[1::2]):
            for x in range(round(a), round(b) + 1):
                ld_put(px, x, y, fill)
    for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
        ld_line(px, round(x0), round(y0), round(x1), round(y1), ink)

def ld_arrow(px, x, top, bottom):
    ld_line(px, x, top, x, bottom, LD_POINT)
    for k in range(1, 3):
        ld_line(px, x - k, bottom - k, x + k, bottom - k, LD_POINT)

X0, X1, BASE, TOP = 4, 44, 36, 14  # the load line from X0 to X1 on row BASE; ordinate scale

def ld_member(px):
    ld_line(px, X0, BASE, X1, BASE, LD_INK)
    for x in (X0, X1):  # the supports
        ld_line(px, x - 2, BASE + 3, x + 2, BASE + 3, LD_INK)
        ld_line(px, x, BASE, x - 2, BASE + 3, LD_INK)
        ld_line(px, x, BASE, x + 2, BASE + 3, LD_INK)

def ld_pieces(px, starts, cap):
    # 45-degree pieces between the joints (line positions 0..1) with the cap height (0..1).
    L = X1 - X0
    for a, b in zip(starts, starts[1:]):
        h = min(cap, (b - a) / 2) * L
        xa, xb = X0 + a * L, X0 + b * L
        ld_poly(px, [(xa, BASE), (xb, BASE), (xb - h, BASE - h), (xa + h, BASE - h)], LD_LOAD, LD_INK)

def ld_three(px, xs, ys):
    # A diagram of straight pieces: positions xs (0..1) with ordinates ys (0..1).
    L = X1 - X0
    pts = [(X0 + xs[0] * L, BASE), (X0 + xs[-1] * L, BASE)]
    pts += [(X0 + x * L, BASE - y * (BASE - TOP)) for x, y in reversed(list(zip(xs, ys)))]
    ld_poly(px, pts, LD_LOAD, LD_INK)

def ld_points(px, positions):
    for p in positions:
        ld_arrow(px, round(X0 + p * (X1 - X0)), TOP - 4, BASE - 1)

def load_type(n):
    px = ld_canvas()
    ld_member(px)
    q = 0.55  # the cap of the capped 45-degree shapes
    names = {  # the names the type's form asks for, besides its loads
        1: ["H0"], 3: ["H0"], 4: ["H0"], 5: ["H0"], 6: ["H0"], 10: ["D0", "D1", "H0"], 11: ["D0", "D1"],
        12: ["D0", "H0"], 13: ["D0", "H0"], 18: ["D0"], 19: ["D0", "D1", "H0"], 20: ["D0", "D1", "H0"],
        21: ["D0", "D1", "H0"], 22: ["D0", "D1", "H0", "H1"], 23: ["D0", "D1", "D2", "H0", "H1", "H2"],
        24: ["D0", "D1", "H0", "H1"], 25: ["D0", "H0"], 26: ["D0", "D1", "H0"], 27: ["D0", "D1", "D2", "H0"],
        28: ["D0", "D1", "D2", "D3", "D4", "H0"], 29: ["D0", "D1", "D2", "D3"],
    }.get(n, [])
    if n in (1, 14):
        ld_three(px, [0, 1], [0.6, 0.6])
    elif n in (2, 3):
        ld_pieces(px, [0, 1], 2 if n == 2 else 0.3)
    elif n in (4, 5, 6, 7, 8, 9):
        k = {4: 2, 5: 3, 6: 4, 7: 2, 8: 3, 9: 4}[n]
        ld_pieces(px, [i / k for i in range(k + 1)], 0.15 if n <= 6 else 2)
    elif n == 10:
        ld_three(px, [0.25, 0.75], [0.6, 0.6])
    elif n == 11:
        ld_pieces(px, [0.25, 0.75], 2)
    elif n == 12:
        ld_three(px, [0.3, 1], [0, 0.8])
    elif n == 13:
        ld_three(px, [0, 0.7], [0.8, 0])
    elif n in (15, 16, 17):
        k = n - 13
        ld_points(px, [i / k for i in range(1, k)])
    elif n == 18:
        ld_points(px, [0.35])
    elif n == 19:
        ld_three(px, [0.2, 0.5, 0.8], [0, 0.8, 0])
    elif n == 20:
        ld_three(px, [0.2, 0.8], [0, 0.8])
    elif n == 21:
        ld_three(px, [0.2, 0.8], [0.8, 0])
    elif n == 22:
        ld_three(px, [0.2, 0.8], [0.4, 0.8])
    elif n == 23:
        ld_three(px, [0.1, 0.5, 0.9], [0.4, 0.8, 0.5])
    elif n == 24:
        ld_three(px, [0, 1], [0.4, 0.8])
    elif n in (25, 26, 27):
        k = n - 23
        ld_pieces(px, [0] + [0.2 + 0.6 * i / (k - 1) for i in range(k - 1)] + [1], 0.12)
    elif n == 28:
        ld_pieces(px, [0.1, 0.3, 0.5, 0.7, 0.9], 0.09)
    elif n == 29:
        ld_points(px, [0.2, 0.4, 0.6, 0.8])
    # The load names along the top, the other names along the bottom.
    loads = ["P1"] if n in (15, 16, 17, 18) else (["P1", "P2"] if n == 29 else (["w"] if n != 14 else ["w"]))
    x = 1
    for s in loads:
        ld_text(px, s, x, 1, LD_POINT)
        x += 4 * len(s) + 2
    x, y = 1, 42
    for s in names:
        if x + 4 * len(s) > LD:
            x, y = 1, y - 6
        ld_text(px, s, x, y)
        x += 4 * len(s) + 2
    return px

def cantilever(kind):
    px = ld_canvas()
    ld_line(px, 6, 10, 6, 42, LD_INK)                  # the root: a wall
    ld_line(px, 7, 10, 7, 42, LD_INK)
    ld_line(px, 8, BASE, 44, BASE, LD_INK)            # the cantilever
    if kind == 1:
        ld_arrow(px, 32, TOP - 4, BASE - 1)
        ld_line(px, 8, 41, 32, 41, LD_NAME)
        ld_text(px, "a", 18, 43 - 6 + 1)
        ld_text(px, "P", 36, 1, LD_POINT)
    elif kind == 2:
        ld_poly(px, [(8, BASE), (44, BASE), (44, 20), (8, 20)], LD_LOAD, LD_INK)
        ld_text(px, "w", 22, 12, LD_POINT)
    else:
        ld_poly(px, [(8, BASE), (44, BASE), (8, 16)], LD_LOAD, LD_INK)
        ld_text(px, "w", 14, 8, LD_POINT)
    return px

for n in range(1, 30):
    write_bmp8(os.path.join(folder, 'tl%02d.bmp' % n), LD, LD, LD_PAL, load_type(n))
for k in range(1, 4):
    write_bmp8(os.path.join(folder, 'ct%d.bmp' % k), LD, LD, LD_PAL, cantilever(k))

# Sketches of the foundation forms: boxfig.bmp (448 x 160) the section of a basement list,
# ftfig.bmp (320 x 128) a spread footing; the letters name the form's items.
FD_PAL = [(192, 192, 192), (0, 0, 0), (160, 160, 160), (0, 0, 200), (255, 255, 255), (200, 0, 0),
          (150, 110, 60), (40, 120, 220)]
FD_PAL += [(0, 0, 0)] * (256 - len(FD_PAL))
FD_FACE, FD_INK, FD_CONC, FD_DIM, FD_WHITE, FD_LOAD, FD_SOIL, FD_WATER = range(8)
GLYPH = dict(TINY)
GLYPH.update({
    'L': ["100", "100", "100", "100", "111"], 'l': ["110", "010", "010", "010", "111"],
    'h': ["100", "100", "110", "101", "101"], 'x': ["000", "101", "010", "010", "101"],
    's': ["011", "100", "010", "001", "110"], 'y': ["000", "101", "111", "001", "110"],
    'K': ["101", "110", "100", "110", "101"],
})

class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[FD_FACE] * w for _ in range(h)]
        for x in range(w):
            self.px[0][x] = FD_INK
            self.px[h - 1][x] = FD_WHITE
        for y in range(h):
            self.px[y][0] = FD_INK
            self.px[y][w - 1] = FD_WHITE

    def put(self, x, y, c):
        if 1 <= x < self.w - 1 and 1 <= y < self.h - 1:
            self.px[y][x] = c

    def fill(self, x0, y0, x1, y1, c):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.put(x, y, c)

    def line(self, x0, y0, x1, y1, c, dash=0):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            if dash and (i // dash) % 2:
                continue
            self.put(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def text(self, s, x, y, c=FD_DIM):  # the 3 x 5 glyphs drawn twice their size
        for ch in s:
            for r, row in enumerate(GLYPH[ch]):
                for k, b in enumerate(row):
                    if b == '1':
                        self.fill(x + 2 * k, y + 2 * r, x + 2 * k + 2, y + 2 * r + 2, c)
            x += 8

    def dim_h(self, x0, x1, y, c=FD_DIM):
        self.line(x0, y, x1, y, c)
        self.line(x0, y - 4, x0, y + 4, c)
        self.line(x1, y - 4, x1, y + 4, c)
        for k in range(1, 4):
            self.line(x0 + k, y - k, x0 + k, y + k, c)
            self.line(x1 - k, y - k, x1 - k, y + k, c)

    def dim_v(self, x, y0, y1, c=FD_DIM):
        self.line(x, y0, x, y1, c)
        self.line(x - 4, y0, x + 4, y0, c)
        self.line(x - 4, y1, x + 4, y1, c)
        for k in range(1, 4):
            self.line(x - k, y0 + k, x + k, y0 + k, c)
            self.line(x - k, y1 - k, x + k, y1 - k, c)

    def soil(self, x0, y0, x1, y1):
        self.line(x0, y0, x1, y0, FD_SOIL)
        for x in range(x0, x1, 8):  # hatching under the surface
            self.line(x, y0 + 1, x + 6, y0 + 7, FD_SOIL)
        for y in range(y0 + 12, y1, 16):
            for x in range(x0 + (y // 16) % 2 * 6, x1, 12):
                self.put(x, y, FD_SOIL)

    def save(self, path):
        write_bmp8(path, self.w, self.h, FD_PAL, self.px)

def box_sketch(path):
    c = Canvas(448, 160)
    walls, bottom, top, t = (120, 230, 340), 132, 52, 5  # wall centrelines, slab centrelines
    c.soil(8, 34, walls[0] - t, bottom + t)              # ground at the left (Hs), the right
    c.soil(walls[-1] + t + 1, 34, 440, bottom + t)
    c.line(8, 84, walls[0] - t, 84, FD_WATER, 4)         # water tables (Hw)
    c.line(walls[-1] + t + 1, 84, 440, 84, FD_WATER, 4)
    c.fill(walls[0] - t, bottom - t, walls[-1] + t + 1, bottom + t + 1, FD_CONC)  # bottom slab
    c.fill(walls[0] - t, top - t, walls[-1] + t + 1, top + t + 1, FD_CONC)        # top slab
    for x in walls:
        c.fill(x - t, top - t, x + t + 1, bottom + t + 1, FD_CONC)
    for x in walls:                                      # centrelines
        c.line(x, top - 12, x, bottom + 14, FD_INK, 3)
    c.line(walls[0] - 14, bottom, walls[-1] + 14, bottom, FD_INK, 3)
    c.line(walls[0] - 14, top, walls[-1] + 14, top, FD_INK, 3)
    c.dim_h(walls[0], walls[1], 150)
    c.text('L1', 165, 136)
    c.dim_h(walls[1], walls[2], 150)
    c.text('L2', 275, 136)
    c.dim_v(404, top, bottom)
    c.text('H', 410, 86)
    c.dim_v(20, 34, bottom)
    c.text('Hs', 24, 100)
    c.dim_v(48, 84, bottom)
    c.text('Hw', 52, 112)
    load = 176                                           # a point load on the top slab
    c.line(load, top - 36, load, top - t - 1, FD_LOAD)
    for k in range(1, 5):
        c.line(load - k, top - t - 1 - k, load + k, top - t - 1 - k, FD_LOAD)
    c.text('P', load + 6, top - 34, FD_LOAD)
    c.dim_h(walls[0], load, 10)
    c.text('x', 144, 14)
    c.save(path)

def footing_sketch(path):
    c = Canvas(320, 128)
    ground, fx0, fx1, fy0, fy1, col0, col1 = 30, 80, 240, 60, 96, 150, 170
    c.soil(8, ground, 300, 120)
    c.fill(fx0, fy0, fx1, fy1, FD_CONC)                  # the footing
    c.fill(col0, 4, col1, fy0, FD_CONC)                  # the column or wall above it
    c.line(fx0, fy0, fx1, fy0, FD_INK)
    c.line(fx0, fy1, fx1, fy1, FD_INK)
    c.line(fx0, fy0, fx0, fy1, FD_INK)
    c.line(fx1, fy0, fx1, fy1, FD_INK)
    c.dim_v(64, fy0, fy1)
    c.text('D', 48, 72)
    c.dim_v(262, ground, fy1)
    c.text('h', 270, 60)
    c.dim_h(col1, fx1, 106)
    c.text('l', 204, 108)
    c.dim_h(fx0, fx1, 118, FD_INK)
    c.text('Lx', 100, 104, FD_INK)
    c.save(path)

box_sketch(os.path.join(folder, 'boxfig.bmp'))
footing_sketch(os.path.join(folder, 'ftfig.bmp'))
