#include "engine/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "engine/Log.h"
#include "engine/render/CrossFadePainter.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// 16-bit indices address 65,536 vertices: 16,384 quads per draw call at most.
constexpr std::size_t kMaxQuadsPerBatch = 16384;

// uProjection holds a scale in xy and an offset in zw, which is all a flat, unrotated design space
// needs in place of a matrix.
constexpr const char* kVertexSource = R"(#version 300 es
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
}
)";

// Texture and vertex colour are both premultiplied, so a plain product is premultiplied too and
// fits the GL_ONE source factor set in useBatchState.
constexpr const char* kTexturedSource = R"(#version 300 es
precision mediump float;
in vec4 vColor;
in vec2 vTexCoord;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vTexCoord) * vColor;
}
)";

// The three weights add up to 1, so white stays white, and the grey of a premultiplied colour
// cannot exceed its alpha.
constexpr const char* kGrayscaleSource = R"(#version 300 es
precision mediump float;
in vec4 vColor;
in vec2 vTexCoord;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTexture, vTexCoord) * vColor;
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    fragColor = vec4(grey, grey, grey, c.a);
}
)";

// The stencil pass looks at the texture's own alpha only: a clip's shape does not change when
// its stencil node fades out.
constexpr const char* kStencilSource = R"(#version 300 es
precision mediump float;
in vec4 vColor;
in vec2 vTexCoord;
uniform sampler2D uTexture;
uniform float uThreshold;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTexture, vTexCoord);
    if (c.a <= uThreshold) {
        discard;
    }
    fragColor = c;
}
)";

// glUniform4f writes to the program in use, so the program is bound first. It stays bound
// afterwards, which is why callers must reset boundKey_.
void setProjection(const ShaderProgram& program, int location, const float* projection) {
    glUseProgram(program.name());
    glUniform4f(location, projection[0], projection[1], projection[2], projection[3]);
}

}  // namespace

// Returns null when init fails. The cross-fade painter is installed only once a working renderer
// exists.
std::unique_ptr<Renderer> Renderer::create(GLView& view) {
    std::unique_ptr<Renderer> renderer(new Renderer(view));
    if (!renderer->init()) {
        return nullptr;
    }
    installCrossFadePainter();
    return renderer;
}

Renderer::Renderer(GLView& view) : view_(view), token_(view.contextToken()) {}

bool Renderer::init() {
    view_.makeCurrent();
    // A software driver (Mesa's, headless) first writes a new surface's pages in the first
    // frame, on all its drawing threads at once, which then queue on the kernel's page-table
    // locks: some 30 ms inside the first swap. Cleared and sent now, that first write runs on
    // the driver's threads while this one compiles and uploads what the first frame draws.
    // Every frame clears the surface again, so nothing of this one is ever seen.
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFlush();
    // Only what the first frame draws with: the others come with the second frame.
    textured_ = ShaderProgram::create("textured", kVertexSource, kTexturedSource);
    if (!textured_) {
        return false;
    }
    texturedProjection_ = textured_->uniform("uProjection");
    glUseProgram(textured_->name());
    // Sampler uniforms keep their value in the program, so texture unit 0 is set once here and
    // useBatchState has only to bind textures to that unit.
    glUniform1i(textured_->uniform("uTexture"), 0);

    GLuint vao = 0;
    GLuint buffers[2] = {0, 0};
    glGenVertexArrays(1, &vao);
    glGenBuffers(2, buffers);
    vao_ = vao;
    vbo_ = buffers[0];
    ibo_ = buffers[1];
    // The vertex array records the attribute layout and the index buffer bound below, so drawBatch
    // gets both back by binding vao_. The GL_ARRAY_BUFFER binding is not part of that record and
    // is bound separately before each fill.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    // GL_TRUE scales the colour bytes from 0..255 to 0..1 for the shader; without it a full
    // channel would arrive as 255.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    std::vector<GLushort> indices(kMaxQuadsPerBatch * 6);
    for (std::size_t q = 0; q < kMaxQuadsPerBatch; ++q) {
        // The last quad, 16383, starts at vertex 65532 and ends at 65535, the largest value a
        // 16-bit index can hold. Raising kMaxQuadsPerBatch would make this cast wrap round.
        const auto base = static_cast<GLushort>(q * 4);
        GLushort* out = &indices[q * 6];
        out[0] = base;
        out[1] = static_cast<GLushort>(base + 1);
        out[2] = static_cast<GLushort>(base + 2);
        out[3] = static_cast<GLushort>(base + 2);
        out[4] = static_cast<GLushort>(base + 1);
        out[5] = static_cast<GLushort>(base + 3);
    }
    // Bound while the vertex array is still bound, so that the array remembers it; unbinding the
    // array first would leave glDrawElements without indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);

    // One opaque white texel lets drawColorQuad use the ordinary textured program: white times the
    // vertex colour is the vertex colour.
    TexturePixels white;
    white.width = 1;
    white.height = 1;
    white.format = PixelFormat::RGBA8888;
    white.bytes = {255, 255, 255, 255};
    white_ = Texture2D::create(std::move(white));

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        logError("Renderer: GL error " + std::to_string(error) + " while setting up");
        return false;
    }
    // A base level exists from here on, so targets_.back() is valid before the first frame. Its
    // pixel size is zero until beginFrame replaces it with the real one.
    targets_.push_back(TargetLevel{nullptr, {}, screenDesignSize(), 0, 0});
    return true;
}

// Makes the grey and clip programs together or not at all, and is cheap to call again once they
// exist. A failure is remembered, so it is logged once and the compile is not tried again every
// frame.
bool Renderer::compileLaterPrograms() {
    if (grayscale_ && stencil_) return true;
    if (laterProgramsFailed_) return false;
    grayscale_ = ShaderProgram::create("grayscale", kVertexSource, kGrayscaleSource);
    stencil_ = ShaderProgram::create("stencil", kVertexSource, kStencilSource);
    if (!grayscale_ || !stencil_) {
        logError("Renderer: the grey and clip programs could not be made; drawing without them");
        grayscale_.reset();
        stencil_.reset();
        laterProgramsFailed_ = true;
        return false;
    }
    grayscaleProjection_ = grayscale_->uniform("uProjection");
    stencilProjection_ = stencil_->uniform("uProjection");
    stencilThreshold_ = stencil_->uniform("uThreshold");
    for (const ShaderProgram* program : {grayscale_.get(), stencil_.get()}) {
        glUseProgram(program->name());
        glUniform1i(program->uniform("uTexture"), 0);
    }
    // applyTarget skips programs that do not exist yet, so new ones are given the current
    // projection here. Otherwise a clip first used in the middle of a frame would draw with a
    // projection of zero.
    setProjection(*grayscale_, grayscaleProjection_, projection_);
    setProjection(*stencil_, stencilProjection_, projection_);
    boundKey_.reset();
    return true;
}

Renderer::~Renderer() {
    // A token that differs from the view's means the names belong to a lost context, where
    // deleting them could hit unrelated objects of the new one. release() gives up the programs
    // without running their destructors.
    if (token_ == nullptr || view_.contextToken() != token_) {
        // The context is gone: the names below died with it.
        (void)textured_.release();
        (void)grayscale_.release();
        (void)stencil_.release();
        return;
    }
    white_.reset();
    const GLuint buffers[2] = {vbo_, ibo_};
    glDeleteBuffers(2, buffers);
    const GLuint vao = vao_;
    glDeleteVertexArrays(1, &vao);
}

void Renderer::setDesignHeight(float height) {
    if (height > 0) {
        designHeight_ = height;
    }
}

// The design height is fixed and the width follows the shape of the surface: with a height of 320,
// a surface of 1920 x 1080 pixels is about 568.9 units wide. A surface without area gives a square
// instead, which avoids a division by zero here and in applyTarget.
DesignSize Renderer::screenDesignSize() const {
    const PixelSize pixels = view_.drawableSize();
    if (pixels.width <= 0 || pixels.height <= 0) {
        return {designHeight_, designHeight_};
    }
    return {designHeight_ * static_cast<float>(pixels.width) / static_cast<float>(pixels.height),
            designHeight_};
}

DesignSize Renderer::designSize() const {
    return targets_.back().design;
}

PixelSize Renderer::targetPixelSize() const {
    return {targets_.back().pixelWidth, targets_.back().pixelHeight};
}

// Makes a level current by framebuffer, viewport and projection, but leaves its stencil state to
// the caller. Design x from 0 to width maps to -1..1: at a width of 480 the scale is 2/480, so x =
// 240 lands on 0. The queue must be empty by now, or older quads would be drawn into the new
// target.
void Renderer::applyTarget(const TargetLevel& level) {
    glBindFramebuffer(GL_FRAMEBUFFER, level.target != nullptr ? level.target->framebuffer() : 0);
    glViewport(level.pixelX, level.pixelY, level.pixelWidth, level.pixelHeight);
    projection_[0] = 2.0f / level.design.width;
    projection_[1] = 2.0f / level.design.height;
    projection_[2] = -1.0f;
    projection_[3] = -1.0f;
    setProjection(*textured_, texturedProjection_, projection_);
    if (grayscale_) setProjection(*grayscale_, grayscaleProjection_, projection_);
    if (stencil_) setProjection(*stencil_, stencilProjection_, projection_);
    boundKey_.reset();
}

void Renderer::beginFrame(float red, float green, float blue, float alpha) {
    beginFrame(DesignSize{}, red, green, blue, alpha);
}

void Renderer::beginFrame(DesignSize screenArea, float red, float green, float blue, float alpha) {
    // The frame that compiles the later programs has paid enough: state warm-up waits a frame.
    compiledProgramsThisFrame_ = framesBegun_ > 0 && !grayscale_ && !laterProgramsFailed_;
    if (framesBegun_++ > 0) compileLaterPrograms();
    queue_.clear();
    stencilPass_ = false;
    stats_ = {};
    drewOffscreen_ = false;
    warmedUpThisFrame_ = false;
    const PixelSize pixels = view_.drawableSize();
    while (!targets_.empty()) popTargetLevel();
    TargetLevel screen{nullptr, {}, screenDesignSize(), pixels.width, pixels.height};
    if (screenArea.width > 0 && screenArea.height > 0 && pixels.width > 0 && pixels.height > 0) {
        // The largest centred part of the surface with the area's aspect; rounding to whole
        // pixels keeps a surface of the area's own aspect covered edge to edge.
        const float scale = std::min(static_cast<float>(pixels.width) / screenArea.width,
                                     static_cast<float>(pixels.height) / screenArea.height);
        screen.design = screenArea;
        screen.pixelWidth =
            std::clamp(static_cast<int>(std::lround(screenArea.width * scale)), 1, pixels.width);
        screen.pixelHeight =
            std::clamp(static_cast<int>(std::lround(screenArea.height * scale)), 1, pixels.height);
        screen.pixelX = (pixels.width - screen.pixelWidth) / 2;
        screen.pixelY = (pixels.height - screen.pixelHeight) / 2;
    }
    pushTargetLevel(screen);
    applyTarget(targets_.back());
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    glClearStencil(0);
    glClearColor(red, green, blue, alpha);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    warmUpClipping();
}

void Renderer::pushTargetLevel(TargetLevel level) {
    // A clip list given up by an earlier level: clipping then allocates nothing frame after
    // frame.
    if (!spareClipLists_.empty()) {
        level.clips = std::move(spareClipLists_.back());
        level.clips.clear();
        spareClipLists_.pop_back();
    }
    targets_.push_back(std::move(level));
}

void Renderer::popTargetLevel() {
    spareClipLists_.push_back(std::move(targets_.back().clips));
    targets_.pop_back();
}

namespace {

// The kinds of texture a driver specialises its programs for: the pixel format, and whether
// each side is a power of two. These are the kinds the game's pictures come in.
struct TextureKind {
    PixelFormat format;
    int width, height;  // a sample's size: 1 is a power of two, 3 is not
};
constexpr TextureKind kTextureKinds[] = {
    {PixelFormat::RGB565, 3, 1},    // the opaque backgrounds (1536 x 2048)
    {PixelFormat::RGBA8888, 3, 3},  // labels, render targets, the 32-bit art
    {PixelFormat::RGBA8888, 1, 3},  // labels as wide as a power of two
    {PixelFormat::RGBA8888, 3, 1},  // or as high
    {PixelFormat::RGBA8888, 1, 1}, {PixelFormat::RGBA4444, 3, 3},  // the interface art
    {PixelFormat::RGBA4444, 1, 3},                                 // the sheets (2048 wide)
    {PixelFormat::RGBA4444, 1, 1},                                 // square art and the particles
};
constexpr unsigned kAllKinds = 0xFF;
constexpr unsigned kInterfaceKinds = 0xFE;  // what sprites, labels, clips and grey art use
constexpr unsigned kParticleKinds = 0x80;
constexpr unsigned kFirstDrawKind = 0x10;  // what a program's first, unseen draw samples: any one

// How a slice draws. The first draw with a program makes the driver build what the program
// needs in every state (Mesa's software GL compiles its vertex stage), besides the state it is
// drawn in: that first draw is a slice of its own (Unseen, UnseenStencil) in a state that
// costs the driver next to nothing to build, no colour written and no stencil, so that no slice
// builds two things.
enum class ClipState {
    None,             // unclipped
    Stencil,          // marking a clip
    InvertedStencil,  // marking an inverted clip
    Content,          // drawing a clip's content
    Unseen,           // the slice's program, its first draw: no colour written, no stencil
    UnseenStencil,    // the same for the clip-marking program
};

// One drawing state and the texture kinds drawn in it, in the order they are first needed.
struct StateUse {
    bool offscreen;  // into a render target (the outgoing scene of a cross-fade)
    ClipState clip;
    ShaderKind shader;
    BlendMode blend;
    unsigned kinds;  // bits of kTextureKinds
};
constexpr StateUse kStateUses[] = {
    {false, ClipState::None, ShaderKind::Textured, BlendMode::Normal, kAllKinds},
    {true, ClipState::None, ShaderKind::Textured, BlendMode::Normal, kAllKinds},
    {false, ClipState::UnseenStencil, ShaderKind::Textured, BlendMode::Normal, kFirstDrawKind},
    {false, ClipState::Stencil, ShaderKind::Textured, BlendMode::Normal, kInterfaceKinds},
    {false, ClipState::InvertedStencil, ShaderKind::Textured, BlendMode::Normal, kInterfaceKinds},
    {false, ClipState::Content, ShaderKind::Textured, BlendMode::Normal, kInterfaceKinds},
    {false, ClipState::Unseen, ShaderKind::Grayscale, BlendMode::Normal, kFirstDrawKind},
    {false, ClipState::None, ShaderKind::Grayscale, BlendMode::Normal, kInterfaceKinds},
    {true, ClipState::None, ShaderKind::Grayscale, BlendMode::Normal, kInterfaceKinds},
    {false, ClipState::Content, ShaderKind::Textured, BlendMode::Additive, kParticleKinds},
    {false, ClipState::None, ShaderKind::Textured, BlendMode::Additive, kParticleKinds},
};
constexpr int kKindCount = static_cast<int>(std::size(kTextureKinds));

constexpr int countSlices() {
    int slices = 0;
    for (const StateUse& use : kStateUses) {
        for (int k = 0; k < kKindCount; ++k) slices += (use.kinds >> k) & 1u;
    }
    return slices;
}
// One draw each: a driver that builds a pipeline per state and kind (Mesa's software GL,
// ~10 ms each without its cache) builds at most one a frame.
constexpr int kStateSlices = countSlices();

}  // namespace

void Renderer::prepareStates() {
    if (stateSlice_ < 0) stateSlice_ = 0;
}

int Renderer::statesToPrepare() const {
    return stateSlice_ < 0 ? 0 : kStateSlices - stateSlice_;
}

void Renderer::warmUpStates() {
    if (stateSlice_ < 0 || stateSlice_ >= kStateSlices || !compileLaterPrograms()) return;
    const FrameStats counted = stats_;
    if (stateTextures_.empty()) {
        for (const TextureKind& kind : kTextureKinds) {
            TexturePixels pixels;
            pixels.width = kind.width;
            pixels.height = kind.height;
            pixels.format = kind.format;
            pixels.bytes.assign(static_cast<std::size_t>(bytesPerPixel(kind.format)) *
                                    static_cast<std::size_t>(kind.width) *
                                    static_cast<std::size_t>(kind.height),
                                0);
            stateTextures_.push_back(Texture2D::create(std::move(pixels)));
        }
    }
    // The slice's state and texture kind.
    int slice = stateSlice_++;
    const StateUse* use = nullptr;
    int kind = 0;
    for (const StateUse& candidate : kStateUses) {
        for (int k = 0; k < kKindCount && use == nullptr; ++k) {
            if (((candidate.kinds >> k) & 1u) == 0) continue;
            if (slice-- == 0) {
                use = &candidate;
                kind = k;
            }
        }
        if (use != nullptr) break;
    }
    if (use == nullptr) return;
    if (use->offscreen && stateTarget_ == nullptr) {
        stateTarget_ = createRenderTarget(4, 4, DesignSize{4, 4});
        if (stateTarget_ == nullptr) return;
    }
    // A quad of no area covers no pixel, yet the driver builds the state it is drawn in.
    const Quad nothing{};
    Texture2D& texture = *stateTextures_[static_cast<std::size_t>(kind)];
    const bool drewOffscreenBefore = drewOffscreen_;
    if (use->offscreen) pushRenderTarget(*stateTarget_, false);
    if (use->clip == ClipState::None) {
        drawQuad(texture, nothing, use->blend, use->shader);
        flush();
    } else if (use->clip == ClipState::Unseen || use->clip == ClipState::UnseenStencil) {
        drawUnseen(texture, use->shader, use->clip == ClipState::UnseenStencil);
    } else if (pushClip(0.5f, use->clip == ClipState::InvertedStencil)) {
        if (use->clip != ClipState::Content) drawQuad(texture, nothing, use->blend, use->shader);
        beginClipContent();
        if (use->clip == ClipState::Content) drawQuad(texture, nothing, use->blend, use->shader);
        popClip();
    }
    if (use->offscreen) popRenderTarget();
    drewOffscreen_ = drewOffscreenBefore;
    stats_ = counted;
}

void Renderer::prepareClipping() {
    if (clipWarmUp_ == ClipWarmUp::NotAsked) {
        clipWarmUp_ = ClipWarmUp::Program;
    }
}

void Renderer::drawUnseen(Texture2D& texture, ShaderKind shader, bool stencilProgram) {
    flush();
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDisable(GL_STENCIL_TEST);
    const bool stencilPass = stencilPass_;
    stencilPass_ = stencilProgram;
    boundKey_.reset();
    drawQuad(texture, Quad{}, BlendMode::Normal, shader);
    flush();
    stencilPass_ = stencilPass;
    if (!stencilPass_) glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    applyContentStencil(targets_.back());
    boundKey_.reset();
}

void Renderer::warmUpClipping() {
    if (clipWarmUp_ == ClipWarmUp::NotAsked || clipWarmUp_ == ClipWarmUp::Done) return;
    if (!compileLaterPrograms()) {
        clipWarmUp_ = ClipWarmUp::Done;
        return;
    }
    // One piece a frame, each of which the driver builds on its own: the clip-marking
    // program's first draw, then the marking state, then the clipped content's state. Quads
    // of no area cover no pixel, and these draws are no part of what the frame draws.
    const FrameStats counted = stats_;
    const Quad nothing{};
    const ClipWarmUp piece = clipWarmUp_;
    switch (piece) {
        case ClipWarmUp::Program:
            drawUnseen(*white_, ShaderKind::Textured, true);
            break;
        case ClipWarmUp::Stencil:
        case ClipWarmUp::Content:
            if (pushClip(0.5f, false)) {
                if (piece == ClipWarmUp::Stencil) drawQuad(*white_, nothing);
                beginClipContent();
                if (piece == ClipWarmUp::Content) drawQuad(*white_, nothing);
                popClip();
            }
            break;
        case ClipWarmUp::NotAsked:
        case ClipWarmUp::Done:
            break;
    }
    // pushClip() marks the work done, as for any clip: the next piece still comes.
    clipWarmUp_ = piece == ClipWarmUp::Program   ? ClipWarmUp::Stencil
                  : piece == ClipWarmUp::Stencil ? ClipWarmUp::Content
                                                 : ClipWarmUp::Done;
    stats_ = counted;
    warmedUpThisFrame_ = true;
}

void Renderer::endFrame() {
    flush();
    // Whether this frame had enough to do already, before uploadQueued() clears it.
    const bool busy =
        compiledProgramsThisFrame_ || queuedThisFrame_ || drewOffscreen_ || warmedUpThisFrame_;
    const std::size_t uploadedBefore = stats_.uploadedBytes;
    std::shared_ptr<Texture2D> next;
    for (const auto& queued : uploads_) {
        next = queued.lock();
        if (next != nullptr && next->hasPendingPixels()) break;
        next.reset();
    }
    const int rowsBefore = next != nullptr ? next->uploadedRows() : 0;
    uploadQueued();
    // A slice of the state warm-up, in a frame that did none of the costly parts of an upload
    // (making a texture's storage, finishing one) nor anything else heavy (a piece of the clip
    // warm-up among them).
    const bool heavyUpload = stats_.uploadedBytes > uploadedBefore &&
                             (rowsBefore == 0 || next == nullptr || !next->hasPendingPixels());
    if (!busy && !heavyUpload) warmUpStates();
    while (targets_.size() > 1) {
        logWarning("Renderer: a render target was left pushed at the end of the frame");
        popRenderTarget();
    }
    if (!targets_.back().clips.empty()) {
        logWarning("Renderer: a clip was left open at the end of the frame");
        targets_.back().clips.clear();
        stencilPass_ = false;
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDisable(GL_STENCIL_TEST);
    }
    lastStats_ = stats_;
}

// Skips the GL calls when the key equals the last one bound. The key does not say whether a
// stencil is being drawn, so the clip methods reset boundKey_ whenever stencilPass_ changes.
void Renderer::useBatchState(const BatchKey& key) {
    if (boundKey_ && *boundKey_ == key) {
        return;
    }
    // Compiling switches programs and may replace null pointers, so it comes before the choice
    // below. During a stencil pass the key's own shader is ignored.
    if (stencilPass_ || key.shader == ShaderKind::Grayscale) compileLaterPrograms();
    const ShaderProgram* program = stencilPass_                          ? stencil_.get()
                                   : key.shader == ShaderKind::Grayscale ? grayscale_.get()
                                                                         : textured_.get();
    // If the grey program could not be made, its quads are drawn in full colour instead of being
    // left out.
    if (program == nullptr) program = textured_.get();
    glUseProgram(program->name());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, key.texture);
    if (key.blend == BlendMode::Additive) {
        glBlendFunc(GL_ONE, GL_ONE);
    } else {
        // Colours are already multiplied by alpha, so the source factor is one; using source alpha
        // here would darken soft edges a second time.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    boundKey_ = key;
}

// Sends the queued groups with the GL state as it stands. Call it before changing that state, not
// after.
void Renderer::flush() {
    queue_.drain([this](const BatchKey& key, std::span<const Vertex> vertices) {
        drawBatch(key, vertices);
    });
}

void Renderer::drawBatch(const BatchKey& key, std::span<const Vertex> vertices) {
    useBatchState(key);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Orphan-and-fill: the driver may still be reading the previous batch's storage.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STREAM_DRAW);
    // Four vertices make a quad and six indices draw it, so 12 vertices give 3 quads and 18
    // indices. Each batch starts at vertex 0 of the fresh storage, which lets all of them share
    // the static index buffer.
    const auto quads = static_cast<int>(vertices.size() / 4);
    glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT, nullptr);
    ++stats_.drawCalls;
}

// Splits long spans over several draw calls: 20,000 quads into an empty queue go in as 16,384,
// then a flush, then 3,616. Flushing a full queue first leaves room for at least one quad, so the
// loop always advances.
void Renderer::appendQuads(const BatchKey& key, std::span<const Quad> quads) {
    std::size_t done = 0;
    while (done < quads.size()) {
        // One draw call addresses kMaxQuadsPerBatch quads at most, merged groups included.
        if (queue_.isFullFor(key) || queue_.quadCount() >= kMaxQuadsPerBatch) flush();
        const std::size_t room = kMaxQuadsPerBatch - queue_.quadCount();
        const std::size_t take = std::min(room, quads.size() - done);
        queue_.add(key, quads.subspan(done, take));
        done += take;
    }
    stats_.quads += static_cast<int>(quads.size());
}

void Renderer::drawQuads(Texture2D& texture, std::span<const Quad> quads, BlendMode blend,
                         ShaderKind shader) {
    if (quads.empty()) {
        return;
    }
    unsigned name = 0;
    if (!texture.isUploaded() || texture.hasPendingPixels()) {
        // Uploading rebinds GL_TEXTURE_2D; what is batched must go out first.
        flush();
        // A texture about to be drawn is needed whole, so SIZE_MAX lifts the row limit and the
        // upload budget does not hold it back. The bytes are still counted, which leaves less for
        // uploadQueued in this frame.
        stats_.uploadedBytes += texture.uploadRows(token_, SIZE_MAX);
        name = texture.glName(token_);
        boundKey_.reset();
    } else {
        name = texture.glName(token_);
    }
    appendQuads(BatchKey{name, blend, shader}, quads);
}

// Draws the texture over the whole screen at opacity 0, so that its upload and first use happen
// now and not in a visible draw. Source colour and alpha are both zero, so blending leaves the
// picture as it was. The current target is put back afterwards.
void Renderer::prepare(Texture2D& texture) {
    flush();
    const PixelSize pixels = view_.drawableSize();
    const TargetLevel screen{nullptr, {}, screenDesignSize(), pixels.width, pixels.height};
    applyTarget(screen);
    drawTextureRect(texture, 0, 0, screen.design.width, screen.design.height, 0);
    flush();
    applyTarget(targets_.back());
}

void Renderer::queueUpload(const std::shared_ptr<Texture2D>& texture) {
    if (texture == nullptr || !texture->hasPendingPixels()) {
        return;
    }
    // Queued already: it keeps its place.
    for (const auto& queued : uploads_) {
        if (queued.lock() == texture) return;
    }
    // The queue holds weak pointers, so waiting for an upload does not keep a texture alive.
    // Setting queuedThisFrame_ puts off queued uploads until a frame that adds none.
    uploads_.push_back(texture);
    queuedThisFrame_ = true;
}

// Counts afresh, because entries that were freed or finished by a draw stay in the queue until
// they reach its front.
std::size_t Renderer::queuedUploads() const {
    return static_cast<std::size_t>(
        std::count_if(uploads_.begin(), uploads_.end(), [](const std::weak_ptr<Texture2D>& queued) {
            const auto texture = queued.lock();
            return texture != nullptr && texture->hasPendingPixels();
        }));
}

void Renderer::uploadQueued() {
    auto sent = [](const std::weak_ptr<Texture2D>& queued) {
        const auto texture = queued.lock();
        return texture == nullptr || !texture->hasPendingPixels();  // gone, or finished by a draw
    };
    // Clears finished entries from the front only, so uploads keep the order in which they were
    // queued.
    while (!uploads_.empty() && sent(uploads_.front())) {
        uploads_.pop_front();
    }
    // The budget is for all of the frame's uploads, and what its draws needed came first. Some
    // frames send nothing: one that queued textures is busy with what made them (arrivals, a
    // scene being built), one that drew offscreen (a cross-fade) has waited for the GPU, and
    // one that built the driver's clipping states has paid for that.
    const bool busy = queuedThisFrame_ || drewOffscreen_ || warmedUpThisFrame_;
    queuedThisFrame_ = false;
    // Leaving when the budget is used up also keeps the subtraction below above zero. With a
    // budget of 1,000,000 bytes and 600,000 sent by draws, the front texture may send 400,000. The
    // loop above stopped at a living texture, so lock() yields one.
    if (uploads_.empty() || stats_.uploadedBytes >= uploadBudget_ || busy) {
        return;
    }
    // One texture a frame: making a texture's storage and dropping its CPU copy are each a stall
    // of their own on some drivers (Mesa's software GL clears the storage; the copy goes back to
    // the system), so they never come in the same frame.
    stats_.uploadedBytes +=
        uploads_.front().lock()->uploadRows(token_, uploadBudget_ - stats_.uploadedBytes);
    boundKey_.reset();
}

void Renderer::drawQuad(Texture2D& texture, const Quad& quad, BlendMode blend, ShaderKind shader) {
    drawQuads(texture, std::span<const Quad>(&quad, 1), blend, shader);
}

void Renderer::drawColorQuad(const Quad& quad, BlendMode blend) {
    // Works on a copy so that the caller keeps its own texture coordinates. All corners sample the
    // middle of the white texel.
    Quad q = quad;
    q.bl.u = q.tl.u = q.br.u = q.tr.u = 0.5f;
    q.bl.v = q.tl.v = q.br.v = q.tr.v = 0.5f;
    drawQuad(*white_, q, blend);
}

void Renderer::drawTextureRect(Texture2D& texture, float x, float y, float width, float height,
                               std::uint8_t opacity) {
    Quad q;
    // Decoded pictures store their top row first, so v = 1 is the bottom edge; render targets
    // store the bottom row first, so v = 0 is. Choosing here keeps both upright.
    const float bottomV = texture.isFlippedY() ? 0.0f : 1.0f;
    const float topV = 1.0f - bottomV;
    q.bl = {x, y, 255, 255, 255, 255, 0, bottomV};
    q.br = {x + width, y, 255, 255, 255, 255, 1, bottomV};
    q.tl = {x, y + height, 255, 255, 255, 255, 0, topV};
    q.tr = {x + width, y + height, 255, 255, 255, 255, 1, topV};
    setQuadColor(q, 255, 255, 255, opacity);
    drawQuad(texture, q);
}

int Renderer::clipDepth() const {
    return static_cast<int>(targets_.back().clips.size());
}

bool Renderer::pushClip(float alphaThreshold, bool inverted) {
    TargetLevel& level = targets_.back();
    if (!compileLaterPrograms()) return false;
    if (stencilPass_ || static_cast<int>(level.clips.size()) >= maxClipDepth() ||
        static_cast<int>(level.clips.size()) >= view_.stencilBits()) {
        if (!stencilPass_) {
            logWarning("Renderer: clips nested deeper than the stencil allows; drawing unclipped");
        }
        return false;
    }
    flush();
    clipWarmUp_ = ClipWarmUp::Done;
    level.clips.push_back(ClipLevel{alphaThreshold, inverted});
    const GLuint bit = 1u << (level.clips.size() - 1);
    glEnable(GL_STENCIL_TEST);
    // Clearing honours the write mask, so only this level's bit is reset. The outermost level
    // has no enclosing bit to keep, and the bits above its own are reset by their levels when
    // pushed: it clears the whole stencil, which drivers write directly, where a clear of some
    // bits is drawn as a quad by some (Mesa's), through a pipeline built on first use.
    glStencilMask(level.clips.size() == 1 ? 0xFFu : bit);
    glClearStencil(inverted ? 0xFF : 0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glClearStencil(0);
    glStencilMask(bit);
    glStencilFunc(GL_NEVER, static_cast<GLint>(bit), bit);
    glStencilOp(inverted ? GL_ZERO : GL_REPLACE, GL_KEEP, GL_KEEP);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glUseProgram(stencil_->name());
    glUniform1f(stencilThreshold_, alphaThreshold >= 1.0f ? -1.0f : alphaThreshold);
    stencilPass_ = true;
    boundKey_.reset();
    return true;
}

void Renderer::applyContentStencil(const TargetLevel& level) {
    if (level.clips.empty()) {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    // Content passes where this level's bit and every enclosing level's bit are set.
    const GLuint mask = (1u << level.clips.size()) - 1;
    glEnable(GL_STENCIL_TEST);
    // Content must not write to the stencil, or it would damage the clip that limits it. Two open
    // clips give the mask 3, so a pixel needs both bits.
    glStencilMask(0);
    glStencilFunc(GL_EQUAL, static_cast<GLint>(mask), mask);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void Renderer::beginClipContent() {
    if (!stencilPass_) {
        return;
    }
    // The shape is drawn while stencilPass_ is still true and colours are masked; changing either
    // first would paint the shape on the screen.
    flush();
    stencilPass_ = false;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    applyContentStencil(targets_.back());
    boundKey_.reset();
}

void Renderer::popClip() {
    TargetLevel& level = targets_.back();
    if (level.clips.empty()) {
        return;
    }
    // Draws what belongs to this clip before its level goes. The popped bit stays in the stencil
    // buffer, but the parent's mask leaves it out and the next pushClip at this depth clears it.
    flush();
    if (stencilPass_) {
        stencilPass_ = false;
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    level.clips.pop_back();
    applyContentStencil(level);
    boundKey_.reset();
}

std::unique_ptr<RenderTarget> Renderer::createRenderTarget(int pixelWidth, int pixelHeight,
                                                           DesignSize design) {
    if (pixelWidth <= 0 || pixelHeight <= 0 || design.width <= 0 || design.height <= 0) {
        logError("Renderer: a render target needs a positive size");
        return nullptr;
    }
    // Creating the target rebinds the texture and the framebuffer, so queued quads go out first.
    flush();
    std::unique_ptr<RenderTarget> target(new RenderTarget());
    target->width_ = pixelWidth;
    target->height_ = pixelHeight;
    target->design_ = design;
    target->context_ = token_;

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixelWidth, pixelHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    target->texture_ = Texture2D::adoptGLTexture(texture, pixelWidth, pixelHeight, token_, true);

    GLuint renderbuffer = 0;
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, pixelWidth, pixelHeight);
    // Names are stored in the target as soon as they exist, so the early return for an incomplete
    // framebuffer lets the destructor delete them.
    target->depthStencil_ = renderbuffer;

    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              renderbuffer);
    target->framebuffer_ = framebuffer;
    // Asked while the new framebuffer is still bound, because the call reports on the current
    // binding. The previous target is bound again before the result is judged, so a failure does
    // not disturb drawing.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    const TargetLevel& current = targets_.back();
    glBindFramebuffer(GL_FRAMEBUFFER,
                      current.target != nullptr ? current.target->framebuffer() : 0);
    boundKey_.reset();
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        logError("Renderer: render target incomplete (status " + std::to_string(status) + ")");
        return nullptr;
    }
    return target;
}

void Renderer::pushRenderTarget(RenderTarget& target, bool clear) {
    flush();
    if (stencilPass_) {
        logWarning("Renderer: a render target cannot be pushed while a stencil is drawn");
        return;
    }
    drewOffscreen_ = true;
    pushTargetLevel(
        TargetLevel{&target, {}, target.designSize(), target.pixelWidth(), target.pixelHeight()});
    applyTarget(targets_.back());
    glDisable(GL_STENCIL_TEST);
    if (clear) {
        glStencilMask(0xFF);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
}

void Renderer::popRenderTarget() {
    if (targets_.size() <= 1) {
        return;
    }
    flush();
    if (stencilPass_) {
        stencilPass_ = false;
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    popTargetLevel();
    applyTarget(targets_.back());
    applyContentStencil(targets_.back());
}

Image Renderer::readPixels() {
    // Pixels are read from the framebuffer, so quads still queued would be missing from the
    // picture.
    flush();
    const TargetLevel& level = targets_.back();
    // The screen is read whole, bars included: a picture shows what the window shows.
    const PixelSize surface = view_.drawableSize();
    const int width = level.target == nullptr ? surface.width : level.pixelWidth;
    const int height = level.target == nullptr ? surface.height : level.pixelHeight;
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> topDown(bottomUp.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // GL returns the bottom row first, while Image starts at the top. With a height of 3, row 0 is
    // copied from row 2.
    for (int y = 0; y < height; ++y) {
        std::memcpy(&topDown[static_cast<std::size_t>(y) * row],
                    &bottomUp[static_cast<std::size_t>(height - 1 - y) * row], row);
    }
    return Image(width, height, std::move(topDown), true);
}

bool Renderer::saveScreenshot(const std::string& path) {
    Image shot = readPixels();
    auto pixels = shot.pixels();
    // Alpha is every fourth byte, starting at index 3. Blending can leave it below 255, which
    // would make parts of the saved picture see-through.
    for (std::size_t i = 3; i < pixels.size(); i += 4) {
        pixels[i] = 255;
    }
    return shot.savePng(path);
}

}  // namespace engine
