"""The asset tree sized for a download: what the page fetches on a first visit.

Two kinds of asset are made smaller than the desktop's:
- the font keeps only the characters the game's texts use, plus Latin-1 and CJK punctuation
  for numbers and names (pyftsubset, Debian's fonttools); the whole collection is megabytes,
  the game's characters are a few hundred;
- the music is encoded again for a phone's speaker (lame: 32 kHz, VBR quality 7).
Everything else is copied as it is; the server compresses the package on the way.
"""
import glob
import hashlib
import os
import shutil
import subprocess

FONT_RANGES = "U+0020-007E,U+00A0-00FF,U+2010-2027,U+3000-303F,U+FF00-FFEF"
MUSIC = ["--quiet", "--noreplaygain", "-V", "7", "--resample", "32"]


def _cached(cache, key, make):
    """The file made by make(path) for `key`, made once per key."""
    os.makedirs(cache, exist_ok=True)
    path = os.path.join(cache, hashlib.sha256(key.encode()).hexdigest())
    if not os.path.exists(path):
        make(path + ".tmp")
        os.replace(path + ".tmp", path)
    return path


def _fingerprint(*files):
    digest = hashlib.sha256()
    for name in files:
        with open(name, "rb") as f:
            digest.update(f.read())
    return digest.hexdigest()


def _subset_font(font, texts, target, cache):
    characters = os.path.join(os.path.dirname(target), ".characters.txt")
    with open(characters, "w", encoding="utf-8") as out:
        for name in sorted(glob.glob(os.path.join(texts, "*.xml"))):
            with open(name, encoding="utf-8") as f:
                out.write(f.read())
    key = "font " + FONT_RANGES + _fingerprint(font, characters)
    made = _cached(cache, key, lambda path: subprocess.run(
        ["pyftsubset", font, "--font-number=0", "--text-file=" + characters,
         "--unicodes=" + FONT_RANGES, "--output-file=" + path],
        check=True, stderr=subprocess.DEVNULL))
    os.remove(characters)
    shutil.copyfile(made, target)


def _encode_music(track, target, cache):
    def make(path):
        wav = path + ".wav"
        subprocess.run(["lame", "--quiet", "--decode", track, wav], check=True)
        subprocess.run(["lame"] + MUSIC + [wav, path], check=True)
        os.remove(wav)
    shutil.copyfile(_cached(cache, "music " + " ".join(MUSIC) + _fingerprint(track), make), target)


def make(source, target, texts, cache):
    """Copies the tree at `source` to `target`, made smaller where a browser needs less."""
    if os.path.isdir(target):
        shutil.rmtree(target)
    shutil.copytree(source, target)
    for font in glob.glob(os.path.join(target, "fonts", "*.tt[fc]")):
        if shutil.which("pyftsubset"):
            _subset_font(os.path.join(source, os.path.relpath(font, target)), texts, font, cache)
        else:
            print("web_assets: pyftsubset (Debian fonttools) is missing; the whole font is packed")
    for track in glob.glob(os.path.join(target, "sound", "bgm", "*.mp3")):
        _encode_music(os.path.join(source, os.path.relpath(track, target)), track, cache)
