#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Value.h"
#include "engine/render/Quad.h"

namespace engine {

class Texture2D;

// What a particle emitter does, as a gravity-mode particle file gives it. Angles in degrees
// (0 = +x, counter-clockwise), distances in design units, times in seconds, colours 0..1.
struct ParticleConfig {
    int maxParticles = 100;                   // alive at once at most
    float duration = -1;                      // seconds of emission; -1 forever
    float emissionRate = -1;                  // per second; < 0: maxParticles / lifespan
    float lifespan = 1;                       // seconds a particle lives
    float lifespanVariance = 0;               // +- seconds
    float angle = 90;                         // launch direction
    float angleVariance = 0;                  // +- degrees
    float speed = 0;                          // launch speed, units per second
    float speedVariance = 0;                  // +- units per second
    Vec2 gravity;                             // acceleration, units per second squared
    float radialAcceleration = 0;             // away from the source
    float radialAccelVariance = 0;            // +-
    float tangentialAcceleration = 0;         // around the source, counter-clockwise
    float tangentialAccelVariance = 0;        // +-
    Vec2 sourcePositionVariance;              // +- x and y around the emitter
    float startSize = 10;                     // diameter at birth
    float startSizeVariance = 0;              // +-
    float finishSize = -1;                    // diameter at death; -1 keeps the start size
    float finishSizeVariance = 0;             // +-
    float rotationStart = 0;                  // degrees, clockwise on screen
    float rotationStartVariance = 0;          // +-
    float rotationEnd = 0;                    // degrees at death
    float rotationEndVariance = 0;            // +-
    Color4F startColor{1, 1, 1, 1};           // colour at birth
    Color4F startColorVariance{0, 0, 0, 0};   // +- per channel
    Color4F finishColor{1, 1, 1, 0};          // colour at death
    Color4F finishColorVariance{0, 0, 0, 0};  // +- per channel
    bool blendAdditive = false;               // light adds up instead of covering
    std::string textureFileName;              // below the asset root

    // Reads the keys of a particle file; missing keys keep their defaults.
    static ParticleConfig fromValueMap(const ValueMap& map);
};

// A gravity-mode particle emitter. It advances on the scheduler's per-frame update, so it
// follows the driven clock exactly.
class ParticleSystem : public Node {
public:
    // Where live particles are kept. Free: in the world, so a moving emitter leaves them
    // behind. Relative and Grouped: in the emitter's own space, moving with it.
    enum class PositionType { Free, Relative, Grouped };

    // From a particle file ("particle/particle_quick.plist"); null when it or its texture
    // cannot be read.
    static std::shared_ptr<ParticleSystem> create(std::string_view plistFile);
    static std::shared_ptr<ParticleSystem> create(const ParticleConfig& config,
                                                  std::shared_ptr<Texture2D> texture);
    // The emitter a particle file describes, read and parsed at its first use only; empty
    // (logged) when it cannot be read.
    static std::optional<ParticleConfig> loadConfig(std::string_view plistFile);

    ParticleSystem();

    void setStartColor(Color4F color) { config_.startColor = color; }
    Color4F getStartColor() const { return config_.startColor; }
    void setStartColorVar(Color4F color) { config_.startColorVariance = color; }
    void setEndColor(Color4F color) { config_.finishColor = color; }
    Color4F getEndColor() const { return config_.finishColor; }
    void setEndColorVar(Color4F color) { config_.finishColorVariance = color; }
    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType getPositionType() const { return positionType_; }
    void setDuration(float seconds) { config_.duration = seconds; }
    void setEmissionRate(float perSecond) { config_.emissionRate = perSecond; }
    void setAutoRemoveOnFinish(bool remove) { autoRemove_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    ParticleConfig& config() { return config_; }
    // Seeds the emitter's own random source (its variances), for repeatable runs.
    void setRandomSeed(long seed) { random_.seed(seed); }

    // Starts emitting afresh: live particles are dropped.
    void resetSystem();
    // Stops emitting; live particles live out their lives.
    void stopSystem();
    bool isActive() const { return active_; }
    int getParticleCount() const { return static_cast<int>(particles_.size()); }

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;

private:
    struct Particle {
        Vec2 position;              // world (Free) or own space
        Vec2 direction;             // velocity, units per second
        Color4F color;              // current colour
        Color4F deltaColor;         // change per second
        float size = 0;             // diameter
        float deltaSize = 0;        // change per second
        float rotation = 0;         // degrees
        float deltaRotation = 0;    // degrees per second
        float radialAccel = 0;      // units per second squared, outward
        float tangentialAccel = 0;  // units per second squared, counter-clockwise
        Vec2 origin;                // the emitter's position at birth (radial centre)
        float timeToLive = 0;       // seconds left
    };

    void emitOne();
    float spread();  // uniform in [-1, 1]

    ParticleConfig config_;                           // what to emit
    std::shared_ptr<Texture2D> texture_;              // each particle's picture
    PositionType positionType_ = PositionType::Free;  // where particles live
    std::vector<Particle> particles_;                 // alive
    std::vector<Quad> quads_;                         // per-frame vertices
    Random random_;            // own source: the game's shared one stays untouched
    bool active_ = true;       // emitting
    bool autoRemove_ = false;  // leave the parent when done
    float elapsed_ = 0;        // seconds since the reset
    float emitCounter_ = 0;    // emission time not yet spent
};

}  // namespace engine
