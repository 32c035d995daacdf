// ParticleSystem: a point emitter read from a particle description
// (".plist"); the menu's bubbles and small effects.
//
// Owns: its particles (plain values) and its description. Depends on
// PropertyList, SpriteFrameCache (the particle picture), Scheduler (through
// scheduleUpdate), Random48 (its own generator), Canvas, Log.
// Decisions:
// - Gravity-mode keys are read: maxParticles, duration (negative = forever),
//   emissionRate (else maxParticles / particleLifespan), particleLifespan,
//   speed, angle (degrees, counter-clockwise from +x), start/finish particle
//   size (finish -1 = same as start), start/finish colour (0..1 floats),
//   sourcePositionVariancex/y, gravityx/y, radial and tangential
//   acceleration, positionType, textureFileName; each with its Variance
//   where the format has one. A value that is not a finite number takes the
//   key's default. Radius mode and embedded picture data are not supported.
// - Time is whole frames: each update emits emissionRate x dt particles
//   (fractions carried over) while fewer than maxParticles live, then ages
//   every particle, then stops the emitter once it has run
//   round(duration x 60) frames. New particles age in the frame they are
//   born.
// - Particles live in the emitter's space. With positionType free or
//   relative they stay where they were born when the emitter moves; grouped
//   particles move with it.
// - Randomness comes from random(), a generator of the particle systems
//   alone, so effects never shift the game's draws.
// - isActive() means "emitting" (it hides Node::isActive on this class; the
//   engine always calls that one through Node pointers).
// - A missing or damaged description is logged and gives a system that
//   emits nothing (never null). With auto-remove, a stopped system with no
//   particles left removes itself from its parent (with clean-up).
// - Each particle is drawn as the picture tinted with its colour, or, with
//   no picture, as a filled square of its size.
#pragma once
#include <string>
#include <vector>

#include "base/Random.h"
#include "scene/Node.h"

namespace engine {

struct PlistValue;

class ParticleSystem : public Node {
public:
    enum class PositionType { Free, Relative, Grouped };
    struct ColorF {
        float r = 1, g = 1, b = 1, a = 1;
    };
    struct Config {
        int maxParticles = 0;
        float duration = -1;
        float emissionRate = 0;
        float life = 0, lifeVar = 0;
        float speed = 0, speedVar = 0;
        float angle = 0, angleVar = 0;
        Vec2 gravity, sourceVar;
        float radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
        float startSize = 0, startSizeVar = 0, endSize = -1, endSizeVar = 0;
        ColorF startColor, startColorVar{0, 0, 0, 0}, endColor, endColorVar{0, 0, 0, 0};
        PositionType positionType = PositionType::Free;
        std::string texture;  // picture file, "" = filled squares
    };
    struct Particle {
        Vec2 pos, velocity, birthOrigin;
        float timeToLive = 0, size = 0, deltaSize = 0;
        float radialAccel = 0, tangentialAccel = 0;
        ColorF color, deltaColor;
    };

    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithConfig(const Config& config);
    // Reads a description dict; false (logged with nameForLog) when it is no
    // particle description at all.
    static bool readConfig(const PlistValue& root, const std::string& nameForLog, Config& out);

    void resetSystem();
    void stopSystem();
    bool isActive() const { return active_; }
    int getParticleCount() const { return static_cast<int>(particles_.size()); }
    void setAutoRemoveOnFinish(bool autoRemove) { autoRemove_ = autoRemove; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    PositionType getPositionType() const { return config_.positionType; }
    void setPositionType(PositionType t) { config_.positionType = t; }
    const Config& getConfig() const { return config_; }
    const std::vector<Particle>& particles() const { return particles_; }

    void update(float dt) override;
    void draw(Canvas& canvas, const Affine& world) override;

    static Random48& random();

protected:
    ParticleSystem();
    void setConfig(const Config& config);
    void emitOne();

    Config config_;
    std::string textureFile_;  // resolved picture, "" = squares
    Rect textureSource_;
    std::vector<Particle> particles_;
    bool active_ = false;
    bool autoRemove_ = false;
    double budget_ = 0;
    int framesRun_ = 0;
};

}  // namespace engine
