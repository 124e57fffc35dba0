// The same 2,000 rotated, scaled, semi-transparent sprites from one sheet, drawn three ways into
// a 270 x 480 target: through our scene graph and renderer, through SFML 2.5 (sf::Sprite, one
// draw each, and sf::VertexArray, one draw), and by a bare OpenGL ES loop that computes the
// same quads and uploads them in one buffer for one draw call (the limit). The figure is the
// CPU time of the submitting thread per frame, every frame finished with glFinish.
#include <SDL.h>
#include <epoxy/gl.h>
#include <time.h>

#include <SFML/Graphics.hpp>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/render/GLView.h"
#include "engine/render/Image.h"
#include "engine/render/Quad.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"

namespace {

constexpr int kSprites = 2000;
constexpr int kFrames = 300;
// These frames are drawn but not timed, so one-time costs such as first buffer allocations stay
// out of the average.
constexpr int kWarmUp = 30;
constexpr int kTargetW = 270;
constexpr int kTargetH = 480;
// The design space is four times the target in both directions (1080 / 270 = 1920 / 480 = 4), so a
// 64-unit frame at scale 1 covers 16 target pixels.
constexpr float kDesignW = 1080;
constexpr float kDesignH = 1920;
constexpr int kSheet = 256;  // 4 x 4 frames of 64 x 64
constexpr int kFrame = 64;

// Counts the calling thread's CPU time only: time spent asleep, for instance while waiting for the
// GPU, and work on other threads do not appear in it.
double threadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Soft discs of 16 colours: straight alpha, as a sheet PNG would be.
std::vector<std::uint8_t> sheetPixels() {
    std::vector<std::uint8_t> rgba(kSheet * kSheet * 4);
    for (int y = 0; y < kSheet; ++y) {
        for (int x = 0; x < kSheet; ++x) {
            // Cells are numbered row by row, the order in which the variants cut their frames:
            // pixel (70, 130) lies in cell 2 * 4 + 1 = 9.
            const int cell = (y / kFrame) * 4 + x / kFrame;
            // 31.5 is the middle of pixels 0 to 63, which keeps the disc symmetric. At the middle
            // of an edge d is about 0.98, and in the corners it passes 1.
            const float dx = static_cast<float>(x % kFrame) - 31.5f;
            const float dy = static_cast<float>(y % kFrame) - 31.5f;
            const float d = std::sqrt(dx * dx + dy * dy) / 32.0f;
            std::uint8_t* p = &rgba[(y * kSheet + x) * 4];
            // The remainder keeps each channel between 80 and 255, so the cast never wraps: cell 5
            // gets red 80 + 185 % 176 = 89.
            p[0] = static_cast<std::uint8_t>(80 + (cell * 37) % 176);
            p[1] = static_cast<std::uint8_t>(80 + (cell * 71) % 176);
            p[2] = static_cast<std::uint8_t>(80 + (cell * 113) % 176);
            // Beyond the rim the formula turns negative, and converting such a float to an
            // unsigned byte is undefined, hence the test for d >= 1.
            p[3] = static_cast<std::uint8_t>(d >= 1.0f ? 0 : 255 * (1.0f - d * d));
        }
    }
    return rgba;
}

// One sprite of the scene: what every variant draws.
struct SpriteSpec {
    float x, y;      // design position
    float scale;     // uniform scale
    float rotation;  // degrees at frame 0
    float spin;      // degrees per frame
    std::uint8_t opacity;
    int frame;  // 0..15
};

// The fixed seed gives the same list in every run, which keeps results comparable. The fields draw
// from one sequence, so adding or reordering a next() call changes the values that follow it.
std::vector<SpriteSpec> sceneSpecs() {
    std::vector<SpriteSpec> specs;
    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // Takes bits 8 to 23, because the lowest bits of a generator modulo 2^32 repeat after very
        // few steps. The result runs from 0 to 1, both included.
        return static_cast<float>((seed >> 8) & 0xFFFF) / 65535.0f;
    };
    for (int i = 0; i < kSprites; ++i) {
        SpriteSpec s{};
        s.x = next() * kDesignW;
        s.y = next() * kDesignH;
        s.scale = 0.5f + next();
        s.rotation = next() * 360.0f;
        s.spin = 1.0f + next() * 3.0f;
        // Gives 128 to 228, so no sprite is fully opaque and overlapping ones have to be blended
        // in order.
        s.opacity = static_cast<std::uint8_t>(128 + next() * 100);
        s.frame = i % 16;
        specs.push_back(s);
    }
    return specs;
}

// ran stays false when a variant could not be set up or was not called; main() then prints it as
// skipped and leaves out its ratios.
struct Result {
    double cpuMsPerFrame = 0;
    int drawCalls = 0;
    bool ran = false;
};

// Builds a flat tree of one root and its sprites over a shared sheet, then changes only the
// rotations and visits the tree in each frame. Building the tree is not timed.
Result runOurs(engine::GLView& view, const std::vector<SpriteSpec>& specs,
               const std::vector<std::uint8_t>& pixels) {
    view.makeCurrent();
    auto renderer = engine::Renderer::create(view);
    if (!renderer) return {};
    auto sheet = engine::Texture2D::create(engine::Image(kSheet, kSheet, pixels, false),
                                           engine::PixelFormat::RGBA8888);
    std::vector<std::shared_ptr<engine::SpriteFrame>> frames;
    // Frame 6, for example, is cut at x = 2 * 64 = 128 and y = 1 * 64 = 64.
    for (int f = 0; f < 16; ++f) {
        frames.push_back(engine::SpriteFrame::create(
            sheet, engine::Rect{static_cast<float>((f % 4) * kFrame),
                                static_cast<float>((f / 4) * kFrame), kFrame, kFrame}));
    }
    auto root = engine::Node::create();
    // Plain pointers for the rotation loop; root holds the sprites and must outlive their use.
    std::vector<engine::Sprite*> sprites;
    for (const SpriteSpec& s : specs) {
        engine::Sprite* sprite =
            root->addChild(engine::Sprite::createWithSpriteFrame(frames[s.frame]));
        sprite->setPosition(s.x, s.y);
        sprite->setScale(s.scale);
        sprite->setOpacity(s.opacity);
        sprites.push_back(sprite);
    }
    double start = 0;
    for (int frame = 0; frame < kWarmUp + kFrames; ++frame) {
        if (frame == kWarmUp) start = threadSeconds();
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            // The angle is computed from the frame number instead of being accumulated, so
            // rounding errors do not add up and every variant shows the same angle in the same
            // frame.
            sprites[i]->setRotation(specs[i].rotation + specs[i].spin * static_cast<float>(frame));
        }
        renderer->beginFrame(0.1f, 0.1f, 0.1f, 1.0f);
        root->visit(*renderer, engine::AffineTransform::identity(), false);
        renderer->endFrame();
        // Waits until the frame is completely drawn, so no queued work spills into the next frame
        // or past the final clock reading.
        glFinish();
    }
    Result r;
    // The clock started at frame kWarmUp, so exactly kFrames frames lie in the difference: 0.6 s
    // over 300 frames is 2 ms per frame.
    r.cpuMsPerFrame = (threadSeconds() - start) * 1000.0 / kFrames;
    r.drawCalls = renderer->lastFrameStats().drawCalls;
    r.ran = true;
    // BENCH_SHOT names the file for an optional picture. Its extra frame comes after the time and
    // the draw calls were taken, so it changes neither.
    if (const char* shot = std::getenv("BENCH_SHOT")) {
        renderer->beginFrame(0.1f, 0.1f, 0.1f, 1.0f);
        root->visit(*renderer, engine::AffineTransform::identity(), false);
        renderer->saveScreenshot(shot);
        renderer->endFrame();
    }
    return r;
}

// The limit: the same quads computed in one tight loop, one buffer upload, one draw.
Result runBare(engine::GLView& view, const std::vector<SpriteSpec>& specs,
               const std::vector<std::uint8_t>& pixels) {
    view.makeCurrent();
    const char* vs = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aTexCoord;
uniform vec4 uProjection;
out vec4 vColor;
out vec2 vTexCoord;
void main() {
    gl_Position = vec4(aPosition * uProjection.xy + uProjection.zw, 0.0, 1.0);
    vColor = aColor;
    vTexCoord = aTexCoord;
})";
    const char* fs = R"(#version 300 es
precision mediump float;
in vec4 vColor;
in vec2 vTexCoord;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vTexCoord) * vColor; })";
    auto program = engine::ShaderProgram::create("bare", vs, fs);
    if (!program) return {};
    // Premultiplied upload, as our textures are.
    const auto packed = engine::packForUpload(engine::Image(kSheet, kSheet, pixels, false),
                                              engine::PixelFormat::RGBA8888);
    GLuint texture = 0, vao = 0, vbo = 0, ibo = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Only level 0 is uploaded, while the default minification filter expects mipmaps; without
    // this setting the texture would be incomplete and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSheet, kSheet, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 packed.bytes.data());
    glGenVertexArrays(1, &vao);
    // The vertex array records the attribute layout and the index buffer binding made below, so it
    // has to be bound before them.
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    // The offsets mirror engine::Vertex as the frame loop fills it: two position floats at 0, four
    // colour bytes at 8, two texture floats at 12. GL_TRUE scales the bytes to 0..1. A change to
    // that struct must be repeated here.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(engine::Vertex), nullptr);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(engine::Vertex),
                          reinterpret_cast<const void*>(8));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(engine::Vertex),
                          reinterpret_cast<const void*>(12));
    std::vector<GLushort> indices;
    for (int q = 0; q < kSprites; ++q) {
        // Two triangles share the edge b + 1 to b + 2: quad 1 gives 4, 5, 6 and 6, 5, 7. The
        // highest index is 1999 * 4 + 3 = 7999; 16-bit indices suffice up to 16,384 quads.
        const auto b = static_cast<GLushort>(q * 4);
        indices.insert(indices.end(), {b, static_cast<GLushort>(b + 1),
                                       static_cast<GLushort>(b + 2), static_cast<GLushort>(b + 2),
                                       static_cast<GLushort>(b + 1), static_cast<GLushort>(b + 3)});
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2),
                 indices.data(), GL_STATIC_DRAW);
    glUseProgram(program->name());
    // Scale in xy, offset in zw: design x = 540 becomes 540 * 2 / 1080 - 1 = 0, the middle of the
    // target, and x = 1080 becomes 1.
    glUniform4f(program->uniform("uProjection"), 2.0f / kDesignW, 2.0f / kDesignH, -1, -1);
    glUniform1i(program->uniform("uTexture"), 0);
    glEnable(GL_BLEND);
    // Texture and vertex colours are already multiplied by their alpha, so the source factor is
    // GL_ONE; GL_SRC_ALPHA would apply alpha twice and darken the soft edges.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // runOurs() has used the same view before, so the framebuffer and viewport are set explicitly
    // instead of relying on what it left bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, kTargetW, kTargetH);
    std::vector<engine::Vertex> vertices(static_cast<std::size_t>(kSprites) * 4);
    double start = 0;
    for (int frame = 0; frame < kWarmUp + kFrames; ++frame) {
        if (frame == kWarmUp) start = threadSeconds();
        for (int i = 0; i < kSprites; ++i) {
            const SpriteSpec& s = specs[static_cast<std::size_t>(i)];
            const float r =
                engine::degreesToRadians(s.rotation + s.spin * static_cast<float>(frame));
            const float c = std::cos(r) * s.scale;
            const float n = std::sin(r) * s.scale;
            // Texture coordinates are fractions of the sheet: frame 6 starts at u0 = 128 / 256 =
            // 0.5 and v0 = 64 / 256 = 0.25, and each side spans 0.25.
            const float u0 = static_cast<float>((s.frame % 4) * kFrame) / kSheet;
            const float v0 = static_cast<float>((s.frame / 4) * kFrame) / kSheet;
            const float u1 = u0 + static_cast<float>(kFrame) / kSheet;
            const float v1 = v0 + static_cast<float>(kFrame) / kSheet;
            // The same value goes into all four channels: a white tint premultiplied by the
            // opacity, which fades colour and alpha together.
            const std::uint8_t a = s.opacity;
            const float h = kFrame * 0.5f;
            const float lx[4] = {-h, h, -h, h};
            const float ly[4] = {-h, -h, h, h};
            const float us[4] = {u0, u1, u0, u1};
            // The lower corners take v1 because image rows run downwards from the top while design
            // y grows upwards.
            const float vs2[4] = {v1, v1, v0, v0};
            engine::Vertex* out = &vertices[static_cast<std::size_t>(i) * 4];
            for (int k = 0; k < 4; ++k) {
                // A clockwise turn with y pointing up. At 90 degrees c is 0 and n equals the
                // scale, so at scale 1 the top left corner (-h, h) lands at (s.x + h, s.y + h),
                // the top right.
                out[k] = {s.x + c * lx[k] + n * ly[k],
                          s.y - n * lx[k] + c * ly[k],
                          a,
                          a,
                          a,
                          a,
                          us[k],
                          vs2[k]};
            }
        }
        glClearColor(0.1f, 0.1f, 0.1f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // Specifying the whole buffer anew lets the driver hand out fresh storage instead of
        // waiting for a draw that still reads the old one.
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(vertices.size() * sizeof(engine::Vertex)),
                     vertices.data(), GL_STREAM_DRAW);
        // With an index buffer bound, the last argument is a byte offset into it, so nullptr means
        // its start.
        glDrawElements(GL_TRIANGLES, kSprites * 6, GL_UNSIGNED_SHORT, nullptr);
        glFinish();
    }
    Result res;
    res.cpuMsPerFrame = (threadSeconds() - start) * 1000.0 / kFrames;
    res.drawCalls = 1;
    res.ran = true;
    // The context outlives this function, so these raw names must be deleted by hand while it is
    // still current.
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    glDeleteVertexArrays(1, &vao);
    glDeleteTextures(1, &texture);
    return res;
}

// Both SFML variants share this setup; vertexArray only selects how the frame loop submits the
// sprites.
Result runSfml(const std::vector<SpriteSpec>& specs, const std::vector<std::uint8_t>& pixels,
               bool vertexArray) {
    sf::RenderTexture target;
    if (!target.create(kTargetW, kTargetH)) return {};
    // Maps the design space onto the target. SFML's y axis points down, so positions appear
    // mirrored vertically against runBare(), with the same number and size of sprites.
    target.setView(sf::View(sf::FloatRect(0, 0, kDesignW, kDesignH)));
    sf::Image image;
    image.create(kSheet, kSheet, pixels.data());
    sf::Texture texture;
    texture.loadFromImage(image);
    // An sf::Sprite keeps only a pointer to its texture, so texture must stay alive and in place
    // while these are drawn.
    std::vector<sf::Sprite> sprites;
    for (const SpriteSpec& s : specs) {
        sf::Sprite sprite(
            texture, sf::IntRect((s.frame % 4) * kFrame, (s.frame / 4) * kFrame, kFrame, kFrame));
        sprite.setOrigin(kFrame * 0.5f, kFrame * 0.5f);
        sprite.setPosition(s.x, s.y);
        sprite.setScale(s.scale, s.scale);
        sprite.setColor(sf::Color(255, 255, 255, s.opacity));
        sprites.push_back(sprite);
    }
    sf::VertexArray quads(sf::Quads, static_cast<std::size_t>(kSprites) * 4);
    double start = 0;
    for (int frame = 0; frame < kWarmUp + kFrames; ++frame) {
        if (frame == kWarmUp) start = threadSeconds();
        // 26 / 255 is about 0.1, the grey the other variants clear to.
        target.clear(sf::Color(26, 26, 26));
        if (vertexArray) {
            for (int i = 0; i < kSprites; ++i) {
                const SpriteSpec& s = specs[static_cast<std::size_t>(i)];
                sf::Transform t;
                // The last call acts on a corner first: the frame is centred on the origin,
                // scaled, rotated and then moved to its position. Another order would turn it
                // around a corner or scale its position.
                t.translate(s.x, s.y)
                    .rotate(s.rotation + s.spin * static_cast<float>(frame))
                    .scale(s.scale, s.scale)
                    .translate(-kFrame * 0.5f, -kFrame * 0.5f);
                // SFML takes texture coordinates in pixels by default, so there is no division by
                // the sheet size as in runBare().
                const float u = static_cast<float>((s.frame % 4) * kFrame);
                const float v = static_cast<float>((s.frame / 4) * kFrame);
                const sf::Color color(255, 255, 255, s.opacity);
                // sf::Quads needs the corners in order around the outline, unlike the row-by-row
                // order behind the indices in runBare().
                const sf::Vector2f corners[4] = {
                    {0, 0}, {kFrame, 0}, {kFrame, kFrame}, {0, kFrame}};
                for (int k = 0; k < 4; ++k) {
                    sf::Vertex& vert = quads[static_cast<std::size_t>(i) * 4 + k];
                    vert.position = t.transformPoint(corners[k]);
                    vert.texCoords = {u + corners[k].x, v + corners[k].y};
                    vert.color = color;
                }
            }
            target.draw(quads, &texture);
        } else {
            for (int i = 0; i < kSprites; ++i) {
                const SpriteSpec& s = specs[static_cast<std::size_t>(i)];
                sprites[static_cast<std::size_t>(i)].setRotation(
                    s.rotation + s.spin * static_cast<float>(frame));
                target.draw(sprites[static_cast<std::size_t>(i)]);
            }
        }
        target.display();
        glFinish();
    }
    Result r;
    r.cpuMsPerFrame = (threadSeconds() - start) * 1000.0 / kFrames;
    // Follows from the loop above, one draw() per frame or one per sprite; it is not measured.
    r.drawCalls = vertexArray ? 1 : kSprites;
    r.ran = true;
    return r;
}

}  // namespace

int main() {
    // Sprites and pixels are made once and passed to each variant, so all of them draw the same
    // input.
    const auto specs = sceneSpecs();
    const auto pixels = sheetPixels();
    engine::GLViewOptions options;
    options.width = kTargetW;
    options.height = kTargetH;
    options.visible = false;
    options.vsync = false;
    auto view = engine::GLView::create(options);
    if (!view) {
        std::fprintf(stderr, "no GL ES 3 context\n");
        return 1;
    }
    std::printf("%d sprites, %d frames, target %dx%d, %s\n", kSprites, kFrames, kTargetW, kTargetH,
                view->glVersion().c_str());
    const Result ours = runOurs(*view, specs, pixels);
    const Result bare = runBare(*view, specs, pixels);
    Result sfmlSprites;
    Result sfmlArray;
    // SFML needs an X display for its context here; without one both results keep ran = false and
    // are printed as skipped.
    if (std::getenv("DISPLAY") != nullptr) {
        // SFML makes its own GLX context current; ours must not stay current on this thread.
        SDL_GL_MakeCurrent(view->window(), nullptr);
        sfmlSprites = runSfml(specs, pixels, false);
        sfmlArray = runSfml(specs, pixels, true);
    }
    auto line = [](const char* name, const Result& r) {
        if (r.ran) {
            std::printf("  %-34s %8.3f ms CPU/frame  %5d draw calls\n", name, r.cpuMsPerFrame,
                        r.drawCalls);
        } else {
            std::printf("  %-34s skipped (no X display: run through run_compare.sh)\n", name);
        }
    };
    line("ours (scene graph + renderer)", ours);
    line("bare GL, one buffer, one draw", bare);
    line("SFML 2.5 sf::Sprite, one draw each", sfmlSprites);
    line("SFML 2.5 sf::VertexArray", sfmlArray);
    // Both must have run, or the ratio would use a time that was never measured. A value of 1.50
    // means half as much CPU time again as the bare loop.
    if (ours.ran && bare.ran) {
        std::printf("  ours / limit            = %.2f\n", ours.cpuMsPerFrame / bare.cpuMsPerFrame);
    }
    // In this ratio and the next, a value below 1 means the scene graph needs less CPU time per
    // frame than SFML.
    if (ours.ran && sfmlSprites.ran) {
        std::printf("  ours / SFML sf::Sprite  = %.2f\n",
                    ours.cpuMsPerFrame / sfmlSprites.cpuMsPerFrame);
    }
    if (ours.ran && sfmlArray.ran) {
        std::printf("  ours / SFML VertexArray = %.2f\n",
                    ours.cpuMsPerFrame / sfmlArray.cpuMsPerFrame);
    }
    return 0;
}
