// lumaro-skeleton info JSON [ATLAS]: what a skeleton file holds. Without an atlas, textured attachments
// load with no region, so any export can be inspected.
#include "Commands.h"

#include "spine/Animation.h"
#include "spine/Atlas.h"
#include "spine/SkeletonData.h"
#include "spine/SkeletonJson.h"
#include "spine/UntexturedAttachmentLoader.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

const char* inheritName(spine::Inherit inherit) {
    switch (inherit) {
    case spine::Inherit::Normal:
        return "normal";
    case spine::Inherit::OnlyTranslation:
        return "onlyTranslation";
    case spine::Inherit::NoRotationOrReflection:
        return "noRotationOrReflection";
    case spine::Inherit::NoScale:
        return "noScale";
    case spine::Inherit::NoScaleOrReflection:
        return "noScaleOrReflection";
    }
    // Reached only for a value outside the enumerators above. The switch has no default, which
    // lets a compiler warn when a new enumerator is not handled.
    return "?";
}

// Works for any list whose elements point to something with `name`, `order` and `skinRequired`, so
// the four kinds of constraint share one format.
template <class List> void printConstraints(const char* kind, const List& list) {
    for (const auto& c : list)
        std::printf("  %s %s (order %d%s)\n", kind, c->name.c_str(), c->order, c->skinRequired ? ", skin" : "");
}

void print(const spine::SkeletonData& data) {
    std::printf("skeleton %s: version %s, %zu bones, %zu slots, %zu skins, %zu animations, %zu events\n",
                data.name.c_str(), data.version.c_str(), data.bones.size(), data.slots.size(), data.skins.size(),
                data.animations.size(), data.events.size());
    std::printf("bones:\n");
    // A bone without a parent prints "-" in its place.
    for (const auto& b : data.bones)
        std::printf("  %s parent=%s length=%g inherit=%s%s\n", b->name.c_str(),
                    b->parent ? b->parent->name.c_str() : "-", static_cast<double>(b->length), inheritName(b->inherit),
                    b->skinRequired ? " skin" : "");
    std::printf("slots:\n");
    // The attachment is the one named by the slot's setup data; a slot that starts without one
    // prints "-".
    for (const auto& s : data.slots)
        std::printf("  %s bone=%s attachment=%s%s\n", s->name.c_str(), s->boneData->name.c_str(),
                    s->attachmentName.empty() ? "-" : s->attachmentName.c_str(), s->hasDarkColor ? " dark" : "");
    std::printf("skins:\n");
    for (const auto& skin : data.skins)
        std::printf("  %s: %zu attachments, %zu bones, %zu constraints\n", skin->name().c_str(), skin->entries().size(),
                    skin->bones.size(), skin->constraints.size());
    std::printf("animations:\n");
    for (const auto& a : data.animations)
        std::printf("  %s %.4f s\n", a->name().c_str(), static_cast<double>(a->duration()));
    std::printf("events:\n");
    for (const auto& e : data.events) std::printf("  %s\n", e->name.c_str());
    // Grouped by kind, so a line's place says nothing about when the constraint is applied; the
    // printed order number does.
    std::printf("constraints:\n");
    printConstraints("ik", data.ikConstraints);
    printConstraints("transform", data.transformConstraints);
    printConstraints("path", data.pathConstraints);
    printConstraints("physics", data.physicsConstraints);
}

} // namespace

// Counts include the command name: 2 means a skeleton alone, 3 a skeleton and an atlas. Exit codes
// are 2 for wrong usage, 1 for a file that can't be loaded and 0 on success.
int runInfo(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: lumaro-skeleton info JSON [ATLAS]\n");
        return 2;
    }
    // The atlas and the untextured loader are declared before `json` because the reader is built
    // on a reference to one of them. Locals are destroyed in reverse order, so both outlive it.
    std::unique_ptr<spine::Atlas> atlas;
    spine::UntexturedAttachmentLoader untextured;
    std::unique_ptr<spine::SkeletonJson> json;
    if (argc == 3) {
        std::string error;
        // On failure the pointer is empty and `error` holds the text to print.
        atlas = spine::Atlas::loadFile(argv[2], nullptr, &error);
        if (!atlas) {
            std::fprintf(stderr, "lumaro-skeleton: %s\n", error.c_str());
            return 1;
        }
        json = std::make_unique<spine::SkeletonJson>(*atlas);
    } else {
        json = std::make_unique<spine::SkeletonJson>(untextured);
    }
    // An empty result means failure; the message then comes from the reader.
    auto data = json->readFile(argv[1]);
    if (!data) {
        std::fprintf(stderr, "lumaro-skeleton: %s\n", json->error().c_str());
        return 1;
    }
    print(*data);
    return 0;
}
