#!/usr/bin/env python3
"""How the site packer splits an asset tree into the bundles the page streams: by the game's own
list of names, whatever else the tree holds."""
import os
import sys
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "host", "web"))
import pack_site  # noqa: E402

CATALOG = os.path.join(ROOT, "app", "AssetCatalog.h")


def tree(files):
    folder = tempfile.TemporaryDirectory()
    for name in files:
        path = os.path.join(folder.name, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(name.encode())
    return folder


class Split(unittest.TestCase):
    def test_the_real_catalog_names_what_the_split_needs(self):
        names = pack_site.catalog_names(CATALOG)
        self.assertEqual(names["kLaunchBackground"], ["textures/launch_background.png"])
        self.assertEqual(len(names["kDictionaries"]), 2)
        self.assertTrue(all(n.startswith("text/") for n in names["kDictionaries"]))
        self.assertEqual(len(names["kMusic"]), 3)

    def test_groups_follow_the_catalog_not_the_files(self):
        names = pack_site.catalog_names(CATALOG)
        first = names["kLaunchBackground"] + names["kLaunchLogo"] + names["kDictionaries"]
        # The package keeps the music under its own names (Ogg Vorbis for the game's ".mp3").
        music = [pack_site.web_assets.stored_music_name(n) for n in names["kMusic"]]
        self.assertTrue(all(n.startswith("sound/bgm/") and n.endswith(".ogg") for n in music))
        # Effects in another format, a file the catalog does not know: all wait for the launch.
        others = ["textures/background_1.png", "sound/effect/button.ogg", "data/level_data.plist",
                  "fonts/youyuan.ttf", "extra/unknown.bin"]
        with tree(first + music + others + [".hidden"]) as folder:
            groups = pack_site.groups_for(folder, CATALOG)
        self.assertEqual(groups[0], ("first", first))
        self.assertEqual(groups[1], ("start", sorted(others)))
        self.assertEqual([g[1] for g in groups[2:]], [[n] for n in music])
        self.assertEqual(groups[2][0], "music-" + os.path.splitext(os.path.basename(names["kMusic"][0]))[0])

    def test_a_tree_without_music_still_splits(self):
        names = pack_site.catalog_names(CATALOG)
        with tree(names["kLaunchBackground"] + ["textures/t1.png"]) as folder:
            groups = pack_site.groups_for(folder, CATALOG)
        self.assertEqual([g[0] for g in groups], ["first", "start"])

    def test_a_bundle_holds_each_file_where_its_entry_says(self):
        with tree(["a/one.txt", "b/two.bin"]) as folder, tempfile.TemporaryDirectory() as out:
            group = pack_site.write_bundle(folder, "start", ["a/one.txt", "b/two.bin"], out)
            with open(os.path.join(out, group["url"]), "rb") as f:
                data = f.read()
            self.assertRegex(group["url"], r"^assets-start\.[0-9a-f]{12}\.bin$")
            self.assertEqual(group["bytes"], len(data))
            for path, offset, size in group["files"]:
                self.assertEqual(data[offset:offset + size], path.encode())


if __name__ == "__main__":
    unittest.main()
