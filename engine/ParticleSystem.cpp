/*
 * Simulates and draws gravity-mode particles. A property list is parsed into a configuration,
 * cached per resolved path, and copied into each emitter together with its texture. Each update
 * first emits new particles, then ages and moves the live ones, so a newborn is advanced by the
 * full time step in the same frame. Drawing changes no particle: it turns the live ones into
 * textured quads and hands them to the renderer in one call. Where a particle's coordinates live
 * is settled at birth by the position type, and drawing picks its transform by the same setting.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "engine/Log.h"
#include "engine/PlistReader.h"
#include "engine/TextureCache.h"
#include "engine/render/MediaPath.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

float number(const ValueMap& map, std::string_view key, float fallback) {
    const auto found = map.find(key);
    return found != map.end() ? static_cast<float>(found->second.asDouble(fallback)) : fallback;
}

// Each channel falls back on its own: with only startColorRed given as 0.5, the default white
// start colour becomes (0.5, 1, 1, 1).
Color4F color(const ValueMap& map, const std::string& prefix, Color4F fallback) {
    return {number(map, prefix + "Red", fallback.r), number(map, prefix + "Green", fallback.g),
            number(map, prefix + "Blue", fallback.b), number(map, prefix + "Alpha", fallback.a)};
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(clamp01(v) * 255.0f + 0.5f);
}

}  // namespace

ParticleConfig ParticleConfig::fromValueMap(const ValueMap& map) {
    ParticleConfig c;
    c.maxParticles =
        static_cast<int>(number(map, "maxParticles", static_cast<float>(c.maxParticles)));
    c.duration = number(map, "duration", c.duration);
    c.lifespan = number(map, "particleLifespan", c.lifespan);
    c.lifespanVariance = number(map, "particleLifespanVariance", c.lifespanVariance);
    // The negative fallback makes update derive the rate from maxParticles and lifespan.
    c.emissionRate = number(map, "emissionRate", -1);
    c.angle = number(map, "angle", c.angle);
    c.angleVariance = number(map, "angleVariance", c.angleVariance);
    c.speed = number(map, "speed", c.speed);
    c.speedVariance = number(map, "speedVariance", c.speedVariance);
    c.gravity = {number(map, "gravityx", 0), number(map, "gravityy", 0)};
    c.radialAcceleration = number(map, "radialAcceleration", 0);
    c.radialAccelVariance = number(map, "radialAccelVariance", 0);
    c.tangentialAcceleration = number(map, "tangentialAcceleration", 0);
    c.tangentialAccelVariance = number(map, "tangentialAccelVariance", 0);
    c.sourcePositionVariance = {number(map, "sourcePositionVariancex", 0),
                                number(map, "sourcePositionVariancey", 0)};
    c.startSize = number(map, "startParticleSize", c.startSize);
    c.startSizeVariance = number(map, "startParticleSizeVariance", 0);
    c.finishSize = number(map, "finishParticleSize", c.finishSize);
    c.finishSizeVariance = number(map, "finishParticleSizeVariance", 0);
    c.rotationStart = number(map, "rotationStart", 0);
    c.rotationStartVariance = number(map, "rotationStartVariance", 0);
    c.rotationEnd = number(map, "rotationEnd", 0);
    c.rotationEndVariance = number(map, "rotationEndVariance", 0);
    c.startColor = color(map, "startColor", c.startColor);
    c.startColorVariance = color(map, "startColorVariance", c.startColorVariance);
    c.finishColor = color(map, "finishColor", c.finishColor);
    c.finishColorVariance = color(map, "finishColorVariance", c.finishColorVariance);
    if (const auto found = map.find("blendAdditive"); found != map.end()) {
        c.blendAdditive = found->second.asBool();
    }
    if (const auto found = map.find("textureFileName"); found != map.end()) {
        c.textureFileName = found->second.asString();
    }
    // A negative count from the file becomes 0, an emitter that never gives birth.
    c.maxParticles = std::max(0, c.maxParticles);
    return c;
}

std::optional<ParticleConfig> ParticleSystem::loadConfig(std::string_view plistFile) {
    // The files are assets, unchanged while the game runs: each is read and parsed once (an
    // emitter comes with every finish box), failures aside, which are tried again.
    static std::mutex mutex;
    static std::map<std::string, ParticleConfig, std::less<>> parsed;
    std::string error;
    auto path = resolveMediaPath(plistFile, &error);
    if (!path) {
        logError("ParticleSystem: " + error);
        return std::nullopt;
    }
    // Held through the parse as well as the lookup, so a second thread asking for the same file
    // waits and then finds the finished entry. Callers get copies, so changing a returned
    // configuration leaves the cached one alone.
    std::lock_guard lock(mutex);
    if (const auto found = parsed.find(*path); found != parsed.end()) return found->second;
    auto map = PlistReader::readMap(*path, &error);
    if (!map) {
        logError("ParticleSystem: " + error);
        return std::nullopt;
    }
    ParticleConfig config = ParticleConfig::fromValueMap(*map);
    // A non-zero type is only warned about, and the gravity-mode values are used regardless. The
    // entry is cached afterwards, so later loads of the same path do not repeat the warning.
    if (const auto type = map->find("emitterType");
        type != map->end() && type->second.asInt() != 0) {
        logWarning("ParticleSystem: " + std::string(plistFile) +
                   ": only gravity mode is drawn; emitterType ignored");
    }
    parsed.emplace(std::move(*path), config);
    return config;
}

// Only the configuration is cached here; the texture is requested from the texture cache on each
// call. A failure in either step is logged and gives null.
std::shared_ptr<ParticleSystem> ParticleSystem::create(std::string_view plistFile) {
    std::optional<ParticleConfig> loaded = loadConfig(plistFile);
    if (!loaded) return nullptr;
    ParticleConfig& config = *loaded;
    auto texture = TextureCache::getInstance().addImage(config.textureFileName);
    if (texture == nullptr) {
        logError("ParticleSystem: " + std::string(plistFile) + ": no texture \"" +
                 config.textureFileName + "\"");
        return nullptr;
    }
    return create(config, std::move(texture));
}

std::shared_ptr<ParticleSystem> ParticleSystem::create(const ParticleConfig& config,
                                                       std::shared_ptr<Texture2D> texture) {
    // Returns null without logging; the overload that takes a file reports a missing texture
    // before it gets here.
    if (texture == nullptr) {
        return nullptr;
    }
    auto system = std::make_shared<ParticleSystem>();
    system->config_ = config;
    system->texture_ = std::move(texture);
    // Room for a full emitter: its frames then allocate nothing.
    system->particles_.reserve(static_cast<std::size_t>(std::max(config.maxParticles, 0)));
    system->quads_.reserve(system->particles_.capacity());
    // Scheduling before the node has a parent is fine: a node starts out paused, so its updates
    // are held until it enters.
    system->scheduleUpdate();
    return system;
}

ParticleSystem::ParticleSystem() {
    setAnchorPoint(Vec2{0.5f, 0.5f});
}

// Maps a draw of 0.25 to -0.5 and 0.5 to 0. Each call consumes one random number, so adding,
// dropping or reordering calls in emitOne changes what a given seed produces.
float ParticleSystem::spread() {
    return static_cast<float>(random_.nextDouble() * 2.0 - 1.0);
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0;
}

// Rolls all of a particle's variances once, at birth, and stores changes per second, so update
// needs no further random numbers. Later edits to the configuration affect only new particles,
// except gravity, which update reads live.
void ParticleSystem::emitOne() {
    const ParticleConfig& c = config_;
    Particle p;
    p.timeToLive = std::max(0.0f, c.lifespan + c.lifespanVariance * spread());
    const Vec2 local{c.sourcePositionVariance.x * spread(), c.sourcePositionVariance.y * spread()};
    // In Free mode only the origin goes through the node's transform. The source offset and launch
    // direction are then taken along world axes, so the emitter's rotation and scale do not alter
    // them.
    if (positionType_ == PositionType::Free) {
        p.origin = convertToWorldSpace(getAnchorPointInPoints());
        p.position = p.origin + local;
    } else {
        p.origin = getAnchorPointInPoints();
        p.position = p.origin + local;
    }
    auto channel = [&](float base, float variance) { return clamp01(base + variance * spread()); };
    const Color4F start{channel(c.startColor.r, c.startColorVariance.r),
                        channel(c.startColor.g, c.startColorVariance.g),
                        channel(c.startColor.b, c.startColorVariance.b),
                        channel(c.startColor.a, c.startColorVariance.a)};
    const Color4F end{channel(c.finishColor.r, c.finishColorVariance.r),
                      channel(c.finishColor.g, c.finishColorVariance.g),
                      channel(c.finishColor.b, c.finishColorVariance.b),
                      channel(c.finishColor.a, c.finishColorVariance.a)};
    p.color = start;
    // A zero lifetime would divide by zero below; 1 stands in for it, and the particle is removed
    // in the update that emitted it. With a life of 2 seconds, alpha going from 1 to 0 changes by
    // -0.5 per second.
    const float life = p.timeToLive > 0 ? p.timeToLive : 1.0f;
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};
    p.size = std::max(0.0f, c.startSize + c.startSizeVariance * spread());
    // A negative finish size reuses the start size after its variance, so the change is exactly
    // zero. This branch draws no random number.
    const float endSize =
        c.finishSize < 0 ? p.size : std::max(0.0f, c.finishSize + c.finishSizeVariance * spread());
    p.deltaSize = (endSize - p.size) / life;
    p.rotation = c.rotationStart + c.rotationStartVariance * spread();
    const float endRotation = c.rotationEnd + c.rotationEndVariance * spread();
    p.deltaRotation = (endRotation - p.rotation) / life;
    const float a = degreesToRadians(c.angle + c.angleVariance * spread());
    // A variance larger than the speed can make this negative, which launches the particle the
    // opposite way.
    const float speed = c.speed + c.speedVariance * spread();
    p.direction = Vec2{std::cos(a), std::sin(a)} * speed;
    p.radialAccel = c.radialAcceleration + c.radialAccelVariance * spread();
    p.tangentialAccel = c.tangentialAcceleration + c.tangentialAccelVariance * spread();
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (active_) {
        // A rate of 0 counts as unset too. The derived rate keeps a full emitter steady: 100
        // particles living 1 second give 100 births per second. With no lifespan to divide by,
        // nothing is emitted.
        const float rate =
            config_.emissionRate > 0
                ? config_.emissionRate
                : (config_.lifespan > 0 ? config_.maxParticles / config_.lifespan : 0.0f);
        if (rate > 0) {
            const float interval = 1.0f / rate;
            emitCounter_ += dt;
            // Time left over carries to the next frame: at an interval of 0.01, a step of 0.035
            // gives three births and keeps about 0.005.
            while (static_cast<int>(particles_.size()) < config_.maxParticles &&
                   emitCounter_ > interval) {
                emitOne();
                emitCounter_ -= interval;
            }
            // Keeping up to one whole interval lets a birth follow in the first update that finds
            // a free slot.
            if (static_cast<int>(particles_.size()) >= config_.maxParticles) {
                // A full emitter does not save up births for later.
                emitCounter_ = std::min(emitCounter_, interval);
            }
        }
        elapsed_ += dt;
        // Checked after emission, so a duration of 0 still emits during one update; a negative
        // duration never ends.
        if (config_.duration >= 0 && elapsed_ >= config_.duration) {
            stopSystem();
        }
    }
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The last particle fills the gap, which avoids shifting the rest but does not
            // preserve birth order. The index stays put because the particle moved in has not been
            // advanced yet.
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        const Vec2 offset = p.position - p.origin;
        const Vec2 radial = offset.normalized();
        // The radial direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
        const Vec2 tangential{-radial.y, radial.x};
        const Vec2 accel =
            radial * p.radialAccel + tangential * p.tangentialAccel + config_.gravity;
        // Velocity changes before position, so the new velocity already moves this step: from
        // rest, gravity of -100 over 0.1 seconds gives -10 and a move of -1. Swapping the two
        // lines would alter every path.
        p.direction += accel * dt;
        p.position += p.direction * dt;
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
    // Must stay the last step: the parent may hold the only owning reference, so the emitter can
    // be destroyed by this call. Requiring emission to have stopped keeps an emitter that is
    // merely between births in place.
    if (!active_ && particles_.empty() && autoRemove_ && getParent() != nullptr) {
        removeFromParent();
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& worldTransform) {
    if (particles_.empty() || texture_ == nullptr) {
        return;
    }
    const uint8_t opacity = getDisplayedOpacity();
    if (opacity == 0 && !renderer.isDrawingStencil()) {
        return;
    }
    // Free particles already hold world coordinates; applying the node's transform would move them
    // a second time.
    const AffineTransform& toWorld =
        positionType_ == PositionType::Free ? AffineTransform::identity() : worldTransform;
    const float vBottom = texture_->isFlippedY() ? 0.0f : 1.0f;
    quads_.clear();
    quads_.reserve(particles_.size());
    for (const Particle& p : particles_) {
        const float half = p.size * 0.5f;
        // Clockwise on screen, as node rotations are.
        const float r = -degreesToRadians(p.rotation);
        // Folding the half size into the sine and cosine makes each corner a plain sum. At size 10
        // and no rotation they are (-5, -5), (5, -5), (-5, 5) and (5, 5), in the order of the
        // vertex pointers below.
        const float cs = std::cos(r) * half;
        const float sn = std::sin(r) * half;
        const Vec2 corners[4] = {
            {-cs + sn, -sn - cs}, {cs + sn, sn - cs}, {-cs - sn, -sn + cs}, {cs - sn, sn + cs}};
        Quad q;
        Vertex* v[4] = {&q.bl, &q.br, &q.tl, &q.tr};
        const float us[4] = {0, 1, 0, 1};
        const float vs[4] = {vBottom, vBottom, 1 - vBottom, 1 - vBottom};
        for (int k = 0; k < 4; ++k) {
            const Vec2 world = toWorld.apply(p.position + corners[k]);
            v[k]->x = world.x;
            v[k]->y = world.y;
            v[k]->u = us[k];
            v[k]->v = vs[k];
        }
        // Adding 127 rounds the division to nearest: alpha 128 under opacity 128 gives 16511 / 255
        // = 64. The node's opacity applies here, but its displayed colour is not used.
        const std::uint8_t alpha =
            static_cast<std::uint8_t>((toByte(p.color.a) * opacity + 127) / 255);
        setQuadColor(q, toByte(p.color.r), toByte(p.color.g), toByte(p.color.b), alpha);
        quads_.push_back(q);
    }
    renderer.drawQuads(*texture_, quads_,
                       config_.blendAdditive ? BlendMode::Additive : BlendMode::Normal);
}

}  // namespace engine
