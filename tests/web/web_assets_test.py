#!/usr/bin/env python3
"""What the browser's asset package changes in the desktop's tree: the big backgrounds become
JPEG under their own names, the music Ogg Vorbis encoded from the rendered tracks (or from the
desktop's MP3 when a track was not rendered), and nothing else is touched."""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import wave
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "host", "web"))
import web_assets  # noqa: E402

TOOLS = ("pngtopnm", "pnmtojpeg", "sox", "lame", "soxi")


def png(width, height, alpha):
    """A small gradient picture as PNG (RGB or RGBA)."""
    channels = 4 if alpha else 3
    rows = b"".join(b"\0" + bytes((x * 7 + y * 3 + c * 50) % 256 for x in range(width)
                                  for c in range(channels)) for y in range(height))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) +
            chunk(b"IEND", b""))


def tone(path, frames):
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(44100)
        w.writeframes(b"".join(struct.pack("<hh", (i * 37) % 4000 - 2000, (i * 53) % 4000 - 2000)
                               for i in range(frames)))


def samples(path):
    return int(subprocess.run(["soxi", "-s", path], check=True, capture_output=True, text=True).stdout)


@unittest.skipUnless(all(shutil.which(t) for t in TOOLS), "needs " + ", ".join(TOOLS))
class Package(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        self.source = os.path.join(self.work.name, "assets")
        self.rendered = os.path.join(self.work.name, "music")
        for folder in ("textures", "sound/bgm", "sound/effect"):
            os.makedirs(os.path.join(self.source, folder))
        os.makedirs(self.rendered)
        self.kept = {"textures/t1.png": png(24, 16, True), "textures/box.png": png(8, 8, False),
                     "sound/effect/button.oga": b"effect"}
        for name, data in self.kept.items():
            with open(os.path.join(self.source, name), "wb") as f:
                f.write(data)
        for name in ("launch_background", "background_1", "blur_background_1"):
            with open(os.path.join(self.source, "textures", name + ".png"), "wb") as f:
                f.write(png(64, 48, False))
        # The menu track was rendered; the other exists only as the desktop's MP3.
        tone(os.path.join(self.rendered, "bgm_menu.wav"), 44100)
        tone(os.path.join(self.work.name, "other.wav"), 22050)
        for name, wav in (("bgm_menu", os.path.join(self.rendered, "bgm_menu.wav")),
                          ("bgm_gaming_1", os.path.join(self.work.name, "other.wav"))):
            subprocess.run(["lame", "--quiet", wav, os.path.join(self.source, "sound", "bgm", name + ".mp3")],
                           check=True)
        self.target = os.path.join(self.work.name, "web")
        web_assets.make(self.source, self.target, os.path.join(self.work.name, "cache"), self.rendered)

    def tearDown(self):
        self.work.cleanup()

    def test_the_backgrounds_are_jpeg_under_their_names_and_the_rest_is_untouched(self):
        for name in ("launch_background", "background_1", "blur_background_1"):
            with open(os.path.join(self.target, "textures", name + ".png"), "rb") as f:
                self.assertEqual(f.read(3), b"\xff\xd8\xff", name)
        for name, data in self.kept.items():
            with open(os.path.join(self.target, name), "rb") as f:
                self.assertEqual(f.read(), data, name)

    def test_the_music_is_ogg_of_the_exact_length_under_the_name_the_browser_asks_for(self):
        bgm = os.path.join(self.target, "sound", "bgm")
        self.assertEqual(sorted(os.listdir(bgm)), ["bgm_gaming_1.ogg", "bgm_menu.ogg"])
        self.assertEqual(web_assets.stored_music_name("sound/bgm/bgm_menu.mp3"), "sound/bgm/bgm_menu.ogg")
        for name in os.listdir(bgm):
            with open(os.path.join(bgm, name), "rb") as f:
                self.assertEqual(f.read(4), b"OggS", name)
        # From the rendered track, sample for sample; from the MP3 when there is none.
        self.assertEqual(samples(os.path.join(bgm, "bgm_menu.ogg")), 44100)
        self.assertGreaterEqual(samples(os.path.join(bgm, "bgm_gaming_1.ogg")), 22050)

    def test_a_second_package_is_the_same_bytes(self):
        again = os.path.join(self.work.name, "again")
        web_assets.make(self.source, again, os.path.join(self.work.name, "cache-2"), self.rendered)
        for folder, _, files in os.walk(self.target):
            for name in files:
                path = os.path.join(folder, name)
                with open(path, "rb") as a, open(os.path.join(again, os.path.relpath(path, self.target)), "rb") as b:
                    self.assertEqual(a.read(), b.read(), name)


if __name__ == "__main__":
    unittest.main()
