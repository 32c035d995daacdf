/*
 * Emits, moves and draws square particles from a description in a property list. create reads the
 * file into a Config through readConfig and passes it to createWithConfig, which applies it with
 * setConfig and schedules update. Each update emits what the budget allows, advances the particles
 * and drops the dead ones, then checks the duration and may remove the node; draw only reads the
 * result. A particle's position is an offset from the emitter, with the emitter's position at
 * birth stored beside it.
 */
#include "scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "assets/PropertyList.h"
#include "assets/SpriteFrame.h"
#include "assets/StandIns.h"
#include "base/Frames.h"
#include "base/Log.h"
#include "core/FileUtils.h"
#include "scene/Canvas.h"

namespace engine {
namespace {
// Applied in readConfig and again in setConfig, because a Config can also be handed in directly.
constexpr int kMaxParticlesCap = 10000;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// A missing key and an infinite or not-a-number value both give the fallback, so such values never
// reach the simulation.
float number(const PlistValue& root, const char* key, float fallback) {
    const PlistValue* v = root.get(key);
    if (!v) return fallback;
    double d = v->asNumber(fallback);
    return std::isfinite(d) ? static_cast<float>(d) : fallback;
}

// Joins the prefix and the channel name, as in "startColor" + "Red", and each channel falls back
// on its own.
ParticleSystem::ColorF color(const PlistValue& root, const std::string& prefix, ParticleSystem::ColorF fallback) {
    return {number(root, (prefix + "Red").c_str(), fallback.r), number(root, (prefix + "Green").c_str(), fallback.g),
            number(root, (prefix + "Blue").c_str(), fallback.b), number(root, (prefix + "Alpha").c_str(), fallback.a)};
}

// A value in [-1, 1).
float spread() { return static_cast<float>(ParticleSystem::random().next()) / 1073741824.0f - 1.0f; }

float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

// Multiplies a colour channel by the node's own: 0.5 with scale 200 gives 100. Clamping comes
// first because a drifting channel can leave 0 to 1; 1.7 with scale 200 gives 200.
uint8_t toByte(float unit, uint8_t scale) {
    return static_cast<uint8_t>(std::lround(clamp01(unit) * static_cast<float>(scale)));
}
}  // namespace

// One generator serves all particle systems, so each number drawn by one system shifts what the
// others get next.
Random48& ParticleSystem::random() {
    static Random48 r;
    return r;
}

ParticleSystem::ParticleSystem() { anchor_ = {0.5f, 0.5f}; }

bool ParticleSystem::readConfig(const PlistValue& root, const std::string& nameForLog, Config& c) {
    // Starts from defaults, so nothing from an earlier description survives, even when false is
    // returned.
    c = Config();
    if (!root.isDict() || !root.get("maxParticles")) {
        logLine("particle description %s has no maxParticles; it emits nothing", nameForLog.c_str());
        return false;
    }
    float max = number(root, "maxParticles", 0);
    // Capped while still a float, which keeps the cast to int below in range.
    if (max > kMaxParticlesCap) {
        logLine("particle description %s asks for %g particles; capped at %d", nameForLog.c_str(),
                static_cast<double>(max), kMaxParticlesCap);
        max = kMaxParticlesCap;
    }
    c.maxParticles = max > 0 ? static_cast<int>(max) : 0;
    // A negative duration means endless emission: update counts frames only when it is 0 or more.
    c.duration = number(root, "duration", -1);
    c.life = std::max(0.0f, number(root, "particleLifespan", 0));
    c.lifeVar = number(root, "particleLifespanVariance", 0);
    float rate = number(root, "emissionRate", 0);
    // A positive rate from the file wins. Otherwise the rate is the one that keeps the system
    // full: 100 particles living 2 seconds give 50 per second. With no lifespan either, it is 0
    // and nothing is emitted.
    c.emissionRate = rate > 0 ? rate : c.life > 0 ? static_cast<float>(c.maxParticles) / c.life : 0;
    c.speed = number(root, "speed", 0);
    c.speedVar = number(root, "speedVariance", 0);
    c.angle = number(root, "angle", 0);
    c.angleVar = number(root, "angleVariance", 0);
    c.gravity = Vec2(number(root, "gravityx", 0), number(root, "gravityy", 0));
    c.sourceVar = Vec2(number(root, "sourcePositionVariancex", 0), number(root, "sourcePositionVariancey", 0));
    c.radialAccel = number(root, "radialAcceleration", 0);
    c.radialAccelVar = number(root, "radialAccelVariance", 0);
    c.tangentialAccel = number(root, "tangentialAcceleration", 0);
    c.tangentialAccelVar = number(root, "tangentialAccelVariance", 0);
    c.startSize = std::max(0.0f, number(root, "startParticleSize", 0));
    c.startSizeVar = number(root, "startParticleSizeVariance", 0);
    // A negative finish size means the particle keeps its start size; emitOne tests for that.
    c.endSize = number(root, "finishParticleSize", -1);
    c.endSizeVar = number(root, "finishParticleSizeVariance", 0);
    c.startColor = color(root, "startColor", ColorF{});
    c.startColorVar = color(root, "startColorVariance", ColorF{0, 0, 0, 0});
    c.endColor = color(root, "finishColor", ColorF{});
    c.endColorVar = color(root, "finishColorVariance", ColorF{0, 0, 0, 0});
    // Compared as a float: a huge or non-number value from the file must not
    // be cast to int; it reads as the free type.
    const float type = std::trunc(number(root, "positionType", 0));
    // The fraction was dropped above, so 1.9 reads as Relative; values other than 1 and 2 give
    // Free.
    c.positionType = type == 2 ? PositionType::Grouped : type == 1 ? PositionType::Relative : PositionType::Free;
    if (const PlistValue* t = root.get("textureFileName")) c.texture = t->asString();
    if (number(root, "emitterType", 0) != 0)
        logLine("particle description %s uses radius mode, which is not supported; drawn as gravity mode",
                nameForLog.c_str());
    if (c.maxParticles == 0 || c.emissionRate <= 0)
        logLine("particle description %s allows no particles or no emission; it emits nothing", nameForLog.c_str());
    return true;
}

ParticleSystem* ParticleSystem::createWithConfig(const Config& config) {
    auto* p = new ParticleSystem();
    p->autorelease();
    p->setConfig(config);
    p->scheduleUpdate();
    return p;
}

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    Config c;
    PlistValue root;
    if (!plist::load(plistFile, root)) {
        logLine("particle description %s cannot be read; it emits nothing", plistFile.c_str());
    } else if (readConfig(root, plistFile, c) && !c.texture.empty()) {
        // The picture is named relative to the description's own directory.
        size_t slash = plistFile.find_last_of('/');
        // "fx/fire.plist" naming "dot.png" is tried as "fx/dot.png". The name stays as written if
        // it starts with a slash, if the description has no directory, or if the joined path is
        // neither an existing file nor declared in StandIns.
        if (slash != std::string::npos && c.texture.find('/') != 0) {
            std::string local = plistFile.substr(0, slash + 1) + c.texture;
            if (FileUtils::shared().exists(local) || StandIns::declares(local)) c.texture = local;
        }
    }
    return createWithConfig(c);
}

// Also restarts the system: live particles vanish and the budget and frame count return to zero.
void ParticleSystem::setConfig(const Config& config) {
    config_ = config;
    config_.maxParticles = std::min(kMaxParticlesCap, std::max(0, config_.maxParticles));
    textureFile_.clear();
    textureSource_ = Rect();
    if (!config_.texture.empty()) {
        // Without a frame textureFile_ stays empty, and draw then fills plain squares.
        if (SpriteFrame* f = SpriteFrameCache::shared().frameForPicture(config_.texture)) {
            textureFile_ = f->textureFile();
            textureSource_ = f->rect();
        }
    }
    particles_.clear();
    // Emission stops at maxParticles, so push_back in emitOne never has to reallocate.
    particles_.reserve(static_cast<size_t>(config_.maxParticles));
    budget_ = 0;
    framesRun_ = 0;
    active_ = config_.maxParticles > 0 && config_.emissionRate > 0;
}

// Starts over with the same configuration and texture, and also revives a system that had stopped.
void ParticleSystem::resetSystem() {
    particles_.clear();
    budget_ = 0;
    framesRun_ = 0;
    active_ = config_.maxParticles > 0 && config_.emissionRate > 0;
}

// Ends emission only; live particles go on moving and ageing in update until they die.
void ParticleSystem::stopSystem() {
    active_ = false;
    budget_ = 0;
}

void ParticleSystem::emitOne() {
    const Config& c = config_;
    Particle p;
    // Each spread() call takes the next number from the shared generator, so adding, dropping or
    // moving one changes the values that follow.
    p.pos = Vec2(c.sourceVar.x * spread(), c.sourceVar.y * spread());
    p.birthOrigin = position_;
    // A large variance can push the life below zero; it is held at 0, and such a particle is
    // dropped in the update that emitted it.
    p.timeToLive = std::max(0.0f, c.life + c.lifeVar * spread());
    float a = (c.angle + c.angleVar * spread()) * kDegToRad;
    float speed = c.speed + c.speedVar * spread();
    p.velocity = Vec2(std::cos(a) * speed, std::sin(a) * speed);
    p.radialAccel = c.radialAccel + c.radialAccelVar * spread();
    p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * spread();
    float start = std::max(0.0f, c.startSize + c.startSizeVar * spread());
    // With a negative finish size no random number is drawn for it, and the size change works out
    // to zero.
    float end = c.endSize < 0 ? start : std::max(0.0f, c.endSize + c.endSizeVar * spread());
    p.size = start;
    auto mix = [&](ColorF base, ColorF var) {
        return ColorF{clamp01(base.r + var.r * spread()), clamp01(base.g + var.g * spread()),
                      clamp01(base.b + var.b * spread()), clamp01(base.a + var.a * spread())};
    };
    p.color = mix(c.startColor, c.startColorVar);
    ColorF endColor = mix(c.endColor, c.endColorVar);
    // Guards the division. The deltas are rates per second: growing from 10 to 30 over a life of 2
    // gives 10.
    if (p.timeToLive > 0) {
        float inv = 1.0f / p.timeToLive;
        p.deltaSize = (end - start) * inv;
        p.deltaColor = ColorF{(endColor.r - p.color.r) * inv, (endColor.g - p.color.g) * inv,
                              (endColor.b - p.color.b) * inv, (endColor.a - p.color.a) * inv};
    }
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    const int max = config_.maxParticles;
    if (active_) {
        // Fractions carry over between updates: 50 per second at 1/60 s adds about 0.83, so the
        // first update emits nothing and the second reaches 1.67, emits one and keeps 0.67.
        if (getParticleCount() < max) budget_ += static_cast<double>(config_.emissionRate) * dt;
        // The small tolerance lets a sum that rounding left just under 1 still count as a whole
        // particle.
        while (getParticleCount() < max && budget_ >= 1 - 1e-6) {
            emitOne();
            budget_ -= 1;
        }
        // While full, at most one emission is saved up, so a group of particles dying together is
        // not followed by a burst.
        if (getParticleCount() >= max) budget_ = std::min(budget_, 1.0);
    }

    // Survivors are moved down in place and keep their order. live never passes i, so no unread
    // particle is overwritten. Particles emitted just above are advanced by this dt too.
    size_t live = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) continue;
        Vec2 radial;
        float len = p.pos.length();
        // A particle exactly on the emitter has no outward direction, so the division by its
        // length is skipped.
        if (len > 0) radial = p.pos * (1.0f / len);
        // The outward direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
        Vec2 tangential(-radial.y, radial.x);
        Vec2 accel = config_.gravity + radial * p.radialAccel + tangential * p.tangentialAccel;
        // Velocity changes before position, so this step already moves with the new speed;
        // swapping the two lines would alter every path that has acceleration.
        p.velocity += accel * dt;
        p.pos += p.velocity * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.color = ColorF{p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
                         p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt};
        particles_[live++] = p;
    }
    particles_.resize(live);

    if (active_ && config_.duration >= 0) {
        // Counts at least one frame per update, so a timed system reaches its end even when dt
        // rounds to no frames.
        framesRun_ += std::max(1, static_cast<int>(std::lround(dt * kFrameRate)));
        if (framesRun_ >= secondsToFrames(config_.duration)) stopSystem();
    }
    // Must stay the last statement: removal can drop the final reference and free this object.
    if (!active_ && particles_.empty() && autoRemove_) removeFromParent();
}

void ParticleSystem::draw(Canvas& canvas, const Affine& world) {
    for (const Particle& p : particles_) {
        Vec2 at = p.pos;
        // Takes out the emitter's movement since birth. Born with the emitter at x 100 and drawn
        // with it at 130, a particle is shifted by -30 and stays where it was emitted. Grouped
        // particles skip this and travel with the node.
        if (config_.positionType != PositionType::Grouped) at += p.birthOrigin - position_;
        Rect quad(at.x - p.size / 2, at.y - p.size / 2, p.size, p.size);
        // The node's colour and opacity act as upper limits for the particle's own channels, so
        // fading the node fades its particles.
        Color4 tint{toByte(p.color.r, color_.r), toByte(p.color.g, color_.g), toByte(p.color.b, color_.b),
                    toByte(p.color.a, opacity_)};
        if (textureFile_.empty())
            canvas.fillRect(quad, world, tint);
        else
            canvas.drawImage(ImagePiece{textureFile_, textureSource_, false, config_.texture}, quad, world, tint,
                             false, false);
    }
}

}  // namespace engine
