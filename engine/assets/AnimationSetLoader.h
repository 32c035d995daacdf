// AnimationSetLoader: reads our XML animation sets into the frame and
// animation caches, and hands out ready-to-run frame animations by name.
//
// Owns: nothing; frames live in SpriteFrameCache, animations in
// AnimationCache. Created on first use.
// Depends on SpriteFrameCache, AnimationCache, Animate, FileUtils, FaultLog, tinyxml2.
//
// Format (element and attribute names are exact; frame lists load first,
// whatever their place in the file):
//   <animationset>
//     <framelist file="fengmian.plist"/>
//     <animation name="eatjin" delay="0.08" flipX="0" flipY="0" restore="0">
//       <frame name="eatjin1.png"/>
//       <frame name="eatjin2.png"/>
//     </animation>
//   </animationset>
// delay is seconds per frame and must be positive; flipX, flipY and restore
// (show the sprite's earlier frame at the end) are 0 or 1 and default to 0.
//
// Decisions:
// - A frame missing from the cache is reported missing (once, through
//   FileUtils) and replaced by the frame "texiao (1).png"; if that is missing
//   too the frame is dropped. An animation left with no frames, or without a
//   name or a valid delay, is logged and not added (through a FaultLog: the
//   first faults with their lines, then a count; names escaped and cut).
// - Loading a set again reads it again: its animations are replaced by equal
//   ones, its frame lists are not reloaded, a missing name is not reported
//   again. A name two sets both define keeps the one loaded last.
// - An unknown name in animationNamed is reported missing once as
//   "animation NAME" and gives nullptr, so a road that asks for an animation
//   no set holds shows up in FileUtils::missing().
#pragma once
#include <string>

namespace engine {

class Animate;

class AnimationSetLoader {
public:
    static AnimationSetLoader& shared();
    static constexpr const char* kFallbackFrame = "texiao (1).png";

    // False (logged) for a missing or damaged file.
    bool loadSet(const std::string& xmlFile);
    // A new autoreleased frame-animation action, or nullptr for an unknown name.
    Animate* animationNamed(const std::string& name);
};

}  // namespace engine
