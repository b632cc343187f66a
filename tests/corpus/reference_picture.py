#!/usr/bin/python3
# The independent decoder for the picture corpus test: Pillow reads the file
# and writes "width height\n" and then RGBA bytes, top row first, to stdout.
import sys

from PIL import Image

picture = Image.open(sys.argv[1])
picture.load()
rgba = picture.convert("RGBA")
sys.stdout.buffer.write(b"%d %d\n" % rgba.size + rgba.tobytes())
