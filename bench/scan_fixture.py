#!/usr/bin/python3
"""Makes a library for the scan benchmark (bench/scan_folder).

Usage: scan_fixture.py N OUT [--hostile]

A few sources per format (FLAC, MP3, AAC in MP4, Opus) are encoded once with ffmpeg, flac, lame
and opusenc, then copied N times with varied tags, in albums of 10 to 14 tracks each with an
embedded JPEG cover of its own and one of 24 genres. Every tenth album is one FLAC cut by a CUE sheet, every fifth
has a sidecar .lrc per track, and one folder holds 5,000 files (when N allows). --hostile adds
a FIFO, a symlink loop, a zero-byte .mp3, truncated FLACs, random bytes named .flac, a 15 MB
embedded picture and a mode-000 file under OUT/hostile.
"""
import base64
import os
import random
import shutil
import subprocess
import sys
import tempfile

from mutagen import id3
from mutagen.flac import FLAC, Picture
from mutagen.mp4 import MP4, MP4Cover
from mutagen.oggopus import OggOpus

FORMATS = ["mp3", "flac", "m4a", "opus"]
BIG_FOLDER = 5000


def run(*command):
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_sources(work):
    wav = os.path.join(work, "sine.wav")
    run("ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
        "sine=frequency=440:sample_rate=44100:duration=1.5", "-ac", "2", "-c:a", "pcm_s16le", wav)
    out = {f: os.path.join(work, "source." + f) for f in FORMATS}
    run("lame", "--quiet", "-b", "128", wav, out["mp3"])
    run("flac", "--silent", "-f", "-o", out["flac"], wav)
    run("ffmpeg", "-nostdin", "-v", "error", "-y", "-i", wav, "-c:a", "aac", "-b:a", "128k",
        out["m4a"])
    run("opusenc", "--quiet", wav, out["opus"])
    long_wav = os.path.join(work, "long.wav")
    run("ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
        "sine=frequency=330:sample_rate=44100:duration=30", "-ac", "2", "-c:a", "pcm_s16le",
        long_wav)
    out["cue-flac"] = os.path.join(work, "long.flac")
    run("flac", "--silent", "-f", "-o", out["cue-flac"], long_wav)
    cover = os.path.join(work, "cover.jpg")
    run("ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
        "testsrc=size=300x300:rate=1", "-frames:v", "1", cover)
    with open(cover, "rb") as f:
        out["cover"] = f.read()
    return out


def cover_for(base, index):
    # The same picture with a comment of its own: a cover per album, each with its own hash.
    text = f"album {index}".encode()
    return base[:2] + b"\xff\xfe" + (len(text) + 2).to_bytes(2, "big") + text + base[2:]


GENRES = ["Rock", "Pop", "Jazz", "Blues", "Folk", "Soul", "Funk", "Reggae", "Metal", "Punk",
          "Ambient", "Electronic", "House", "Techno", "Drum & Bass", "Hip-Hop", "Classical",
          "Opera", "Country", "Forró", "Samba", "Bossa Nova", "Música Popular Brasileira", "Tango"]


def genre_of(index):
    return GENRES[index % len(GENRES)]


def tag(path, fmt, title, artist, album, track, total, year, picture, genre=None):
    if fmt == "mp3":
        tags = id3.ID3()
        tags.add(id3.TIT2(encoding=3, text=[title]))
        tags.add(id3.TPE1(encoding=3, text=[artist]))
        tags.add(id3.TALB(encoding=3, text=[album]))
        tags.add(id3.TPE2(encoding=3, text=[artist]))
        tags.add(id3.TRCK(encoding=3, text=[f"{track}/{total}"]))
        tags.add(id3.TDRC(encoding=3, text=[str(year)]))
        if genre:
            tags.add(id3.TCON(encoding=3, text=[genre]))
        if picture:
            tags.add(id3.APIC(encoding=3, mime="image/jpeg", type=3, desc="", data=picture))
        tags.save(path)
        return
    if fmt == "m4a":
        tags = MP4(path)
        tags["\xa9nam"] = [title]
        tags["\xa9ART"] = [artist]
        tags["\xa9alb"] = [album]
        tags["aART"] = [artist]
        tags["trkn"] = [(track, total)]
        tags["\xa9day"] = [str(year)]
        if genre:
            tags["\xa9gen"] = [genre]
        if picture:
            tags["covr"] = [MP4Cover(picture, imageformat=MP4Cover.FORMAT_JPEG)]
        tags.save()
        return
    tags = FLAC(path) if fmt == "flac" else OggOpus(path)
    tags["TITLE"] = [title]
    tags["ARTIST"] = [artist]
    tags["ALBUM"] = [album]
    tags["ALBUMARTIST"] = [artist]
    tags["TRACKNUMBER"] = [str(track)]
    tags["TRACKTOTAL"] = [str(total)]
    tags["DATE"] = [str(year)]
    if genre:
        tags["GENRE"] = [genre]
    if picture:
        pic = Picture()
        pic.type = 3
        pic.mime = "image/jpeg"
        pic.data = picture
        if fmt == "flac":
            tags.add_picture(pic)
        else:
            tags["METADATA_BLOCK_PICTURE"] = [base64.b64encode(pic.write()).decode()]
    tags.save()


def cue_sheet(audio_name, album, artist, tracks):
    lines = [f'PERFORMER "{artist}"', f'TITLE "{album}"', f'FILE "{audio_name}" WAVE']
    for n in range(1, tracks + 1):
        seconds = (n - 1) * 2
        lines += [f"  TRACK {n:02d} AUDIO", f'    TITLE "Part {n}"',
                  f"    INDEX 01 {seconds // 60:02d}:{seconds % 60:02d}:00"]
    return "\n".join(lines) + "\n"


def make_library(count, out, sources, rng):
    made = 0
    album = 0
    if count >= 2 * BIG_FOLDER:
        folder = os.path.join(out, "Big Folder")
        os.makedirs(folder, exist_ok=True)
        for i in range(BIG_FOLDER):
            fmt = FORMATS[i % len(FORMATS)]
            path = os.path.join(folder, f"{i:05d} Track.{fmt}")
            shutil.copyfile(sources[fmt], path)
            tag(path, fmt, f"Track {i}", f"Artist {i % 97}", f"Mix {i % 50}", i % 20 + 1, 20,
                1960 + i % 60, cover_for(sources["cover"], 100000 + i % 50), genre_of(i))
        made += BIG_FOLDER
    while made < count:
        album += 1
        tracks = min(rng.randint(10, 14), count - made)
        artist = f"Artist {album % 211}"
        name = f"Album {album}"
        folder = os.path.join(out, artist, name)
        os.makedirs(folder, exist_ok=True)
        picture = cover_for(sources["cover"], album)
        if album % 10 == 0 and tracks >= 2:
            path = os.path.join(folder, "album.flac")
            shutil.copyfile(sources["cue-flac"], path)
            tag(path, "flac", name, artist, name, 1, 1, 2000 + album % 25, picture, genre_of(album))
            with open(os.path.join(folder, "album.cue"), "w") as f:
                f.write(cue_sheet("album.flac", name, artist, tracks))
            made += tracks
            continue
        for t in range(1, tracks + 1):
            fmt = FORMATS[(album + t) % len(FORMATS)]
            path = os.path.join(folder, f"{t:02d} Song {t}.{fmt}")
            shutil.copyfile(sources[fmt], path)
            tag(path, fmt, f"Song {album}.{t}", artist, name, t, tracks, 1970 + album % 50,
                picture, genre_of(album))
            if album % 5 == 0:
                with open(os.path.join(folder, f"{t:02d} Song {t}.lrc"), "w") as f:
                    f.write(f"[00:00.50]Line of song {t}\n")
        made += tracks


def make_hostile(out, sources):
    folder = os.path.join(out, "hostile")
    os.makedirs(folder, exist_ok=True)
    shutil.copyfile(sources["mp3"], os.path.join(folder, "good.mp3"))
    shutil.copyfile(sources["flac"], os.path.join(folder, "good.flac"))
    os.mkfifo(os.path.join(folder, "fifo.mp3"))
    os.symlink(folder, os.path.join(folder, "loop"))
    open(os.path.join(folder, "zero.mp3"), "wb").close()
    with_picture = os.path.join(folder, "picture-block.flac")
    shutil.copyfile(sources["flac"], with_picture)
    tag(with_picture, "flac", "Cut", "Band", "Cut", 1, 1, 2000, b"\xff\xd8\xff\xe0" + b"x" * 200000)
    with open(with_picture, "rb") as f:
        whole = f.read()
    os.remove(with_picture)
    with open(os.path.join(folder, "cut-in-metadata.flac"), "wb") as f:
        f.write(whole[:100000])
    with open(os.path.join(folder, "cut-in-audio.flac"), "wb") as f:
        f.write(whole[:len(whole) - 4000])
    with open(os.path.join(folder, "random.flac"), "wb") as f:
        f.write(random.Random(7).randbytes(50000))
    big = os.path.join(folder, "big-picture.mp3")
    shutil.copyfile(sources["mp3"], big)
    tag(big, "mp3", "Big", "Band", "Big", 1, 1, 2000, b"\xff\xd8\xff\xe0" + b"p" * (15 << 20))
    locked = os.path.join(folder, "locked.mp3")
    shutil.copyfile(sources["mp3"], locked)
    os.chmod(locked, 0)


def main():
    args = [a for a in sys.argv[1:] if a != "--hostile"]
    if len(args) != 2:
        sys.exit(__doc__)
    count, out = int(args[0]), args[1]
    os.makedirs(out, exist_ok=True)
    rng = random.Random(count)
    with tempfile.TemporaryDirectory(prefix="zuno-scan-sources-") as work:
        sources = make_sources(work)
        make_library(count, out, sources, rng)
        if "--hostile" in sys.argv[1:]:
            make_hostile(out, sources)


if __name__ == "__main__":
    main()
