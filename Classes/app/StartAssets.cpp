/*
 * Walks a fixed table of asset files on each call and sends every entry, in table order, to the
 * loader its kind selects.
 */
#include "app/StartAssets.h"

#include "assets/AnimationSetLoader.h"
#include "assets/SpriteFrame.h"

namespace {

enum class AssetKind { AnimationSet, FrameList };
// The file name points to a string literal, so the table is a compile-time constant and owns
// nothing.
struct StartAsset {
    AssetKind kind;
    const char* file;
};

// The menus', the garage's and the loading screen's assets, in load order.
constexpr StartAsset kStartAssets[] = {
    {AssetKind::AnimationSet, "fengmian0.xml"},      {AssetKind::FrameList, "fengmian.plist"},
    {AssetKind::FrameList, "zhujiao.plist"},         {AssetKind::AnimationSet, "bramvelzuzhuang0.xml"},
    {AssetKind::AnimationSet, "renwudonghua0.xml"},  {AssetKind::AnimationSet, "bramvelxuanze0.xml"},
    {AssetKind::AnimationSet, "gonggong.xml"},       {AssetKind::AnimationSet, "chengjiutiao0.xml"},
    {AssetKind::FrameList, "bramvelchengjiu.plist"}, {AssetKind::FrameList, "feng.plist"},
    {AssetKind::AnimationSet, "loding0.xml"},        {AssetKind::AnimationSet, "shou.xml"},
    {AssetKind::FrameList, "bramvelshop.plist"},     {AssetKind::AnimationSet, "shangdian.xml"},
};

}  // namespace

void loadStartAssets() {
    for (const StartAsset& a : kStartAssets) {
        // Whatever is not an AnimationSet goes to the frame cache, so a third kind would need its
        // own branch here.
        if (a.kind == AssetKind::AnimationSet)
            engine::AnimationSetLoader::shared().loadSet(a.file);
        else
            engine::SpriteFrameCache::shared().addFramesFromFile(a.file);
    }
}
