#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/render/BatchQueue.h"
#include "engine/render/GLView.h"
#include "engine/render/Image.h"
#include "engine/render/Quad.h"

namespace engine {

class RenderTarget;
class ShaderProgram;
class Texture2D;

// What one frame cost the GPU driver: the figures tests and benchmarks read.
struct FrameStats {
    int drawCalls = 0;              // glDrawElements calls issued
    int quads = 0;                  // quads submitted (stencil quads included)
    std::size_t uploadedBytes = 0;  // texture pixels sent, queued bands and first draws alike
};

// The design area the projection maps onto the drawable surface.
struct DesignSize {
    float width = 0;   // design units across (follows the surface's aspect)
    float height = 0;  // design units down (fixed)
};

// Draws textured quads through OpenGL ES 3.0. Quads arrive already transformed into design
// space; quads with the same texture, blend mode and shader are merged into one draw call,
// consecutive ones always and others where no quad drawn between covers their pixels. Owns the
// stencil-based clipping stack and the render-target stack. Must not outlive its GLView.
class Renderer {
public:
    // Null when the shaders cannot be built (the reason is logged).
    static std::unique_ptr<Renderer> create(GLView& view);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Every frame maps a design area this many units high onto the surface; the width follows
    // the surface's aspect ratio. 1920 unless changed.
    void setDesignHeight(float height);
    // Design area of the current target (the screen unless a render target is pushed).
    DesignSize designSize() const;
    // Pixel size of the current target.
    PixelSize targetPixelSize() const;
    // Design area the screen shows at its current drawable size.
    DesignSize screenDesignSize() const;

    // Binds the screen, clears colour and stencil and starts counting a new frame.
    void beginFrame(float red = 0, float green = 0, float blue = 0, float alpha = 1);
    // The same for a frame that shows exactly `screenArea`: the area is fitted whole into the
    // surface, centred, and the parts of the surface it leaves (bars on two sides when the
    // aspects differ) keep the clear colour.
    void beginFrame(DesignSize screenArea, float red = 0, float green = 0, float blue = 0,
                    float alpha = 1);
    // Sends whatever is still batched; the frame's figures become lastFrameStats().
    void endFrame();
    FrameStats frameStats() const { return stats_; }
    FrameStats lastFrameStats() const { return lastStats_; }

    void drawQuad(Texture2D& texture, const Quad& quad, BlendMode blend = BlendMode::Normal,
                  ShaderKind shader = ShaderKind::Textured);
    void drawQuads(Texture2D& texture, std::span<const Quad> quads,
                   BlendMode blend = BlendMode::Normal, ShaderKind shader = ShaderKind::Textured);
    // An untextured quad (colour layers): the white texture keeps it batchable.
    void drawColorQuad(const Quad& quad, BlendMode blend = BlendMode::Normal);
    // A whole texture into an axis-aligned design rectangle (render targets, tests).
    void drawTextureRect(Texture2D& texture, float x, float y, float width, float height,
                         std::uint8_t opacity = 255);
    Texture2D& whiteTexture() { return *white_; }
    // Sends what is queued now. Drawing code rarely needs this; state changes call it.
    void flush();

    // Clipping. pushClip() starts a stencil: everything drawn until beginClipContent() marks
    // the clip area instead of colour. Texels with alpha <= alphaThreshold do not mark (a
    // threshold of 1 or more disables the test: every drawn texel marks). Inverted clips show
    // their content outside the marked area. Clips nest up to maxClipDepth(); pushClip()
    // returns false beyond that, and the caller draws its content unclipped.
    bool pushClip(float alphaThreshold, bool inverted);
    void beginClipContent();
    void popClip();
    int clipDepth() const;
    static constexpr int maxClipDepth() { return 8; }
    // True between pushClip() and beginClipContent(): nodes then draw even when transparent,
    // since a stencil counts shapes, not opacity.
    bool isDrawingStencil() const { return stencilPass_; }

    // Render targets: drawing goes into the target until it is popped. The target keeps the
    // design area given at creation.
    std::unique_ptr<RenderTarget> createRenderTarget(int pixelWidth, int pixelHeight,
                                                     DesignSize design);
    void pushRenderTarget(RenderTarget& target, bool clear = true);
    void popRenderTarget();

    // Reads back the current target (the screen unless one is pushed), row 0 at the top.
    Image readPixels();
    // Reads back the current target and writes it as PNG with opaque alpha; false on failure.
    bool saveScreenshot(const std::string& path);

    const std::shared_ptr<const GLContextToken>& contextToken() const { return token_; }

    // Before the first frame that draws the texture: uploads it whole and draws it once on the
    // screen fully transparent, which leaves every pixel as it was, so that frame pays neither
    // the upload nor the driver's set-up of its first draw in that state (on Mesa's software
    // GL, compiling the pipeline: ~10 ms for a launch's first picture).
    void prepare(Texture2D& texture);

    // Queues the texture's pending pixels to go up at the ends of the coming frames, a band of
    // rows at a time, in queue order, within uploadBudget() bytes a frame (what the frame's draws
    // uploaded counts first; the frame that queues and frames that draw into a render target
    // send none): a big picture's first upload is then no frame's long stall. A queued
    // texture drawn first is finished by that draw; one gone from everywhere else drops out of the
    // queue.
    void queueUpload(const std::shared_ptr<Texture2D>& texture);
    // Bytes of queued pixels each frame sends. A band is at least one row.
    void setUploadBudget(std::size_t bytesPerFrame) { uploadBudget_ = bytesPerFrame; }
    std::size_t uploadBudget() const { return uploadBudget_; }
    // Queued textures whose pixels are not all on the GPU yet.
    std::size_t queuedUploads() const;

    // The first clip of a run makes the driver build what clipping needs (the stencil program
    // and the marking and clipped states are compiled on first use), tens of milliseconds in
    // the frame that first clips. This has the next three frames build it instead, one piece
    // each, drawing nothing; once per renderer, and not at all when something has clipped
    // already. prepareStates() covers it.
    void prepareClipping();

    // Has the coming frames draw once, one slice a frame and invisibly (quads of no area), in
    // every state the renderer draws with: both programs and the clip program, both blend
    // modes, every pixel format, unclipped, clipped and inverted-clipped, on the screen and
    // into a render target. A driver that builds its pipelines on first use (and a first run,
    // with no shader cache) then pays that in these frames, not in the first frame of each
    // screen: one pipeline a frame, a program's first draw being a slice of its own (on Mesa's
    // software GL each is one compile, ~10 ms). Once per renderer.
    void prepareStates();
    // Slices prepareStates() has left to draw (0 when done or never asked).
    int statesToPrepare() const;

private:
    struct ClipLevel {
        float alphaThreshold = 1;
        bool inverted = false;
    };
    struct TargetLevel {
        RenderTarget* target = nullptr;  // null: the screen
        std::vector<ClipLevel> clips;    // clips open on this target
        DesignSize design;               // design area mapped onto it
        int pixelWidth = 0;              // size in pixels of the part drawn into
        int pixelHeight = 0;
        int pixelX = 0;  // where that part starts on the target, in pixels from the left
        int pixelY = 0;  // and from the bottom
    };

    // Where prepareClipping() stands: the piece the next frame builds.
    enum class ClipWarmUp { NotAsked, Program, Stencil, Content, Done };

    explicit Renderer(GLView& view);
    bool init();
    // Makes the grey and clip programs if they are not there yet; false when they cannot be.
    bool compileLaterPrograms();
    void warmUpClipping();
    // Draws a quad of no area with the program of `shader` (or the clip-marking one), colour
    // writes off and no stencil test: the program's first draw, in a state the driver builds
    // at next to no cost. The frame's drawing state is as it was afterwards.
    void drawUnseen(Texture2D& texture, ShaderKind shader, bool stencilProgram);
    // Draws the next slice of prepareStates()'s work.
    void warmUpStates();
    void applyTarget(const TargetLevel& level);
    // Push and pop targets_, handing the levels' clip lists on to the next level pushed.
    void pushTargetLevel(TargetLevel level);
    void popTargetLevel();
    void applyContentStencil(const TargetLevel& level);
    void useBatchState(const BatchKey& key);
    void appendQuads(const BatchKey& key, std::span<const Quad> quads);
    void drawBatch(const BatchKey& key, std::span<const Vertex> vertices);
    void uploadQueued();

    GLView& view_;
    std::shared_ptr<const GLContextToken> token_;
    std::unique_ptr<ShaderProgram> textured_;
    std::unique_ptr<ShaderProgram> grayscale_;
    std::unique_ptr<ShaderProgram> stencil_;
    bool laterProgramsFailed_ = false;  // compileLaterPrograms tried and failed
    long framesBegun_ = 0;              // beginFrame calls so far
    int texturedProjection_ = -1;
    int grayscaleProjection_ = -1;
    int stencilProjection_ = -1;
    int stencilThreshold_ = -1;
    unsigned vao_ = 0;
    unsigned vbo_ = 0;
    unsigned ibo_ = 0;
    std::shared_ptr<Texture2D> white_;
    float designHeight_ = 1920;
    BatchQueue queue_;  // quads submitted since the last flush
    std::optional<BatchKey> boundKey_;
    ClipWarmUp clipWarmUp_ = ClipWarmUp::NotAsked;
    int stateSlice_ = -1;  // prepareStates()'s next slice; -1 before it is asked
    std::unique_ptr<RenderTarget> stateTarget_;              // a small target to draw into
    std::vector<std::shared_ptr<Texture2D>> stateTextures_;  // 1 x 1, one per pixel format
    std::vector<TargetLevel> targets_;
    std::vector<std::vector<ClipLevel>> spareClipLists_;  // emptied clip lists, with capacity
    bool stencilPass_ = false;
    bool drewOffscreen_ = false;      // a render target was pushed this frame
    bool warmedUpThisFrame_ = false;  // this frame built a piece of prepareClipping()'s work
    bool queuedThisFrame_ = false;    // queueUpload was called since the last frame ended
    bool compiledProgramsThisFrame_ = false;  // this frame made the grey and clip programs
    float projection_[4] = {1, 1, 0, 0};
    FrameStats stats_;
    FrameStats lastStats_;
    std::deque<std::weak_ptr<Texture2D>> uploads_;  // queued, next to send first
    // 256 KiB: a few ms at most even where the driver converts 16-bit texels one by one (Mesa's
    // software GL with RGBA 4444), and still a 1536 x 2048 background in 24 frames.
    std::size_t uploadBudget_ = 256 * 1024;
};

}  // namespace engine
