/*
 * Reads three sprite sheets and their plists into one table of named rectangles, and loads
 * standalone images the first time they are asked for. load() has to succeed before frame() can
 * find anything. Every Picture borrows an Image owned by images_, so it must not outlive this
 * object.
 */
#include "SheetSet.h"

#include <cstdio>
#include <cstdlib>
#include <pugixml.hpp>

SheetSet::SheetSet(std::string assetRoot) : root_(std::move(assetRoot)) {}

bool SheetSet::load() {
    for (int n = 1; n <= 3; ++n) {
        const std::string base = root_ + "/textures/t" + std::to_string(n);
        auto img = std::make_unique<Image>();
        if (!Image::load(base + ".png", *img)) return false;
        pugi::xml_document doc;
        if (!doc.load_file((base + ".plist").c_str())) {
            std::fprintf(stderr, "tl_preview: cannot read %s.plist\n", base.c_str());
            return false;
        }
        const pugi::xml_node frames = doc.child("plist").child("dict").child("dict");
        // A plist dict is a flat run of siblings, so a value is the element that follows its key.
        // A name repeated in a later sheet replaces the earlier entry.
        for (pugi::xml_node key = frames.child("key"); key; key = key.next_sibling("key")) {
            const pugi::xml_node d = key.next_sibling("dict");
            Picture p;
            p.image = img.get();
            for (pugi::xml_node k = d.child("key"); k; k = k.next_sibling("key")) {
                const std::string name = k.text().get();
                const char* v = k.next_sibling().text().get();
                if (name == "frame") std::sscanf(v, "{{%d,%d},{%d,%d}}", &p.x, &p.y, &p.w, &p.h);
                if (name == "offset") std::sscanf(v, "{%d,%d}", &p.offsetX, &p.offsetY);
                if (name == "sourceSize") std::sscanf(v, "{%d,%d}", &p.sourceW, &p.sourceH);
            }
            frames_[key.text().get()] = p;
        }
        // Moving the unique_ptr leaves the Image at the same heap address, so the pointers already
        // stored in frames_ stay valid.
        images_[base] = std::move(img);
    }
    return true;
}

const Picture& SheetSet::frame(const std::string& name) const {
    const auto it = frames_.find(name);
    if (it == frames_.end()) {
        std::fprintf(stderr, "tl_preview: no frame %s\n", name.c_str());
        std::exit(1);
    }
    return it->second;
}

const Picture& SheetSet::file(const std::string& path) {
    auto it = files_.find(path);
    if (it != files_.end()) return it->second;
    auto img = std::make_unique<Image>();
    if (!Image::load(root_ + "/" + path, *img)) std::exit(1);
    Picture p;
    p.image = img.get();
    p.w = p.sourceW = img->width;
    p.h = p.sourceH = img->height;
    images_[path] = std::move(img);
    // References into a std::map survive later insertions, so a caller can hold one picture while
    // requesting another.
    return files_[path] = p;
}
