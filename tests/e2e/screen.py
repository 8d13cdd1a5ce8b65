"""What the screen shows, read as pixels: the whole screen as a picture, and the
window's client area on it."""

import subprocess


class Picture:
    """The screen as 8-bit RGB, read from ImageMagick's import as a PPM."""

    def __init__(self, session):
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"],
                              env=session.env, capture_output=True, check=True,
                              timeout=60).stdout
        magic, size, maxval, self._pixels = data.split(b"\n", 3)
        if magic != b"P6" or maxval != b"255":
            raise RuntimeError(f"unexpected picture header {magic!r} {maxval!r}")
        self._width = int(size.split()[0])

    def pixel(self, x, y):
        i = (y * self._width + x) * 3
        return tuple(self._pixels[i:i + 3])

    def rows(self, left, right, top, bottom):
        return [self._pixels[(y * self._width + left) * 3:(y * self._width + right) * 3]
                for y in range(top, bottom)]


def window_geometry(session):
    """The client area's place on the screen and its size, and the frame's
    margins as (left, right, top, bottom)."""
    def run(*argv):
        return subprocess.run(argv, env=session.env, capture_output=True, text=True,
                              check=True, timeout=20).stdout

    info = run("xwininfo", "-id", session.window)

    def field(name):
        return int(info.split(name + ":", 1)[1].split()[0])

    extents = run("xprop", "-id", session.window, "_NET_FRAME_EXTENTS").split("=", 1)[1]
    return ((field("Absolute upper-left X"), field("Absolute upper-left Y")),
            (field("Width"), field("Height")),
            tuple(int(v) for v in extents.split(",")))
