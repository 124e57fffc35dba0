"""The asset tree sized for a download: what the page fetches on a first visit.

Two kinds of asset are stored in smaller formats than the desktop's:
- the big opaque backgrounds (the launch splash, the three modes' backgrounds and their blurred
  copies) as JPEG at quality 90 under their own names: smooth gradients and soft lines, which
  the game uploads as RGB 565 and dithers, so JPEG's error (about 50 dB under the picture, well
  under one 565 step) is lost in that rounding; SDL_image tells the format from the content;
- the music, encoded once from the desktop build's rendered tracks (WAV) as Ogg Vorbis, quality
  0: about 45 kbit/s on these tracks, at the full 44.1 kHz and in stereo, a third smaller than
  MP3 at 32 kHz and VBR 7 was and without MP3's second round of loss. The game asks for the
  music as ".mp3"; the browser build asks for ".ogg" (audio/SoundFiles.h).
Everything else is copied as it is; the server compresses the package on the way.
"""
import glob
import hashlib
import os
import shutil
import subprocess

# The pictures stored as JPEG (opaque, full-screen) and their chroma sampling. The sharp ones
# keep full chroma: at half, their thin coloured lines come out paler, enlarged side by side. The
# blurred ones have no edge for it to show on, and half chroma takes a third off.
JPEG_TEXTURES = {"launch_background": "1x1", "background_1": "1x1", "background_2": "1x1",
                 "background_3": "1x1", "blur_background_1": "2x2", "blur_background_2": "2x2",
                 "blur_background_3": "2x2"}
JPEG = ["-quality=90", "-optimize", "-progressive"]
MUSIC = ["-t", "vorbis", "-C", "0"]
MUSIC_NAMED = ".mp3"
MUSIC_STORED = ".ogg"


def stored_music_name(name):
    """Where the package keeps a track the game names "sound/bgm/NAME.mp3"."""
    if name.startswith("sound/bgm/") and name.endswith(MUSIC_NAMED):
        return name[:-len(MUSIC_NAMED)] + MUSIC_STORED
    return name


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


def _to_jpeg(picture, sampling, cache):
    options = JPEG + ["-sample=" + sampling]

    def make(path):
        with open(path, "wb") as out:
            decoded = subprocess.run(["pngtopnm", picture], check=True, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL).stdout
            subprocess.run(["pnmtojpeg"] + options, input=decoded, stdout=out, check=True)
    made = _cached(cache, "jpeg " + " ".join(options) + _fingerprint(picture), make)
    shutil.copyfile(made, picture)


def _encode_music(source, target, cache):
    """Encodes `source` (the rendered WAV, or the desktop's MP3 when there is none) to `target`."""
    def make(path):
        wav = path + ".wav"
        if source.endswith(".mp3"):
            subprocess.run(["lame", "--quiet", "--decode", source, wav], check=True)
        else:
            shutil.copyfile(source, wav)
        # -R: the same stream serial number on every build, so the same bytes and file name.
        subprocess.run(["sox", "-R", wav] + MUSIC + [path], check=True)
        os.remove(wav)
    key = "music " + " ".join(MUSIC) + _fingerprint(source)
    shutil.copyfile(_cached(cache, key, make), target)


def make(source, target, cache, music_sources=None):
    """Copies the tree at `source` to `target`, made smaller where a browser needs less. The
    music is encoded from `music_sources`/NAME.wav where that exists."""
    if os.path.isdir(target):
        shutil.rmtree(target)
    shutil.copytree(source, target)
    for name, sampling in JPEG_TEXTURES.items():
        picture = os.path.join(target, "textures", name + ".png")
        if os.path.exists(picture):
            _to_jpeg(picture, sampling, cache)
    for track in glob.glob(os.path.join(target, "sound", "bgm", "*" + MUSIC_NAMED)):
        stem = os.path.splitext(os.path.basename(track))[0]
        wav = os.path.join(music_sources, stem + ".wav") if music_sources else ""
        if not os.path.exists(wav):
            print(f"web_assets: no {stem}.wav in {music_sources}; encoding from the desktop's MP3")
            wav = os.path.join(source, os.path.relpath(track, target))
        _encode_music(wav, os.path.splitext(track)[0] + MUSIC_STORED, cache)
        os.remove(track)
