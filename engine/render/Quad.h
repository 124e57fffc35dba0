#pragma once

#include <cstdint>

namespace engine {

// One corner of a quad as the GPU receives it: design-space position, premultiplied colour,
// texture coordinate. 20 bytes, so a 2,000-sprite frame is 160 KB of vertices.
struct Vertex {
    float x = 0;           // design units, origin bottom-left
    float y = 0;           // design units, y up
    std::uint8_t r = 255;  // red, premultiplied by a
    std::uint8_t g = 255;  // green, premultiplied by a
    std::uint8_t b = 255;  // blue, premultiplied by a
    std::uint8_t a = 255;  // alpha (opacity times colour alpha)
    float u = 0;           // texture coordinate across, 0 = left edge
    float v = 0;           // texture coordinate down, 0 = first stored row
};

// Four corners in the order bottom-left, bottom-right, top-left, top-right; every quad of a
// batch shares the same static index pattern (0 1 2, 2 1 3).
struct Quad {
    Vertex bl;  // bottom-left corner
    Vertex br;  // bottom-right corner
    Vertex tl;  // top-left corner
    Vertex tr;  // top-right corner
};

// How a quad's premultiplied colour meets what is already drawn.
enum class BlendMode {
    Normal,    // source over: one, one-minus-source-alpha
    Additive,  // light adds up: one, one (particles with "blendAdditive")
};

// Which fragment program draws a quad.
enum class ShaderKind {
    Textured,   // texture times vertex colour
    Grayscale,  // the same, turned to grey (a disabled button without its own image)
};

// Premultiplied vertex colour from a straight colour and an opacity (0..255 each).
inline void setVertexColor(Vertex& vertex, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                           std::uint8_t alpha) {
    vertex.r = static_cast<std::uint8_t>((r * alpha + 127) / 255);
    vertex.g = static_cast<std::uint8_t>((g * alpha + 127) / 255);
    vertex.b = static_cast<std::uint8_t>((b * alpha + 127) / 255);
    vertex.a = alpha;
}

inline void setQuadColor(Quad& quad, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                         std::uint8_t alpha) {
    setVertexColor(quad.bl, r, g, b, alpha);
    quad.br = {quad.br.x, quad.br.y, quad.bl.r, quad.bl.g,
               quad.bl.b, quad.bl.a, quad.br.u, quad.br.v};
    quad.tl = {quad.tl.x, quad.tl.y, quad.bl.r, quad.bl.g,
               quad.bl.b, quad.bl.a, quad.tl.u, quad.tl.v};
    quad.tr = {quad.tr.x, quad.tr.y, quad.bl.r, quad.bl.g,
               quad.bl.b, quad.bl.a, quad.tr.u, quad.tr.v};
}

}  // namespace engine
