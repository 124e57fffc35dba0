#pragma once

#include <cstdint>
#include <vector>

struct Image;

// The PNG bytes of a picture, made as small as they can be without costing the game decode time:
// - rows unfiltered: the pictures are drawn art whose long runs the compressor finds on its own,
//   so prediction makes the files larger, and a decoder that need not rebuild each row from the
//   one above reads them several times faster;
// - an indexed palette where the picture has at most 256 colours (alpha included) and that comes
//   out smaller, else RGB when every pixel is opaque, else RGBA: all read back to the same pixels;
// - deflated by libdeflate at its strongest level, which finds longer matches than zlib's best
//   (about 8 % smaller files, read by the same inflater just as fast).
std::vector<std::uint8_t> encodePng(const Image& image);
