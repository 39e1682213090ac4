/*
 * Wraps a node's normal visit in a renderer clip, so its own drawing and its children are both cut
 * to the region.
 */
#include "engine/scene/ClippingRectangleNode.h"

#include "engine/render/Renderer.h"

namespace stage {

ClippingRectangleNode* ClippingRectangleNode::create(const Rect& region) {
    auto* n = createWithInit<ClippingRectangleNode>();
    if (n) n->setClippingRegion(region);
    return n;
}

ClippingRectangleNode* ClippingRectangleNode::create() { return createWithInit<ClippingRectangleNode>(); }

bool ClippingRectangleNode::init() { return Node::init(); }

void ClippingRectangleNode::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    if (!enabled_) {
        Node::visit(renderer, parentToWorld);
        return;
    }
    const AffineTransform toWorld = parentToWorld * getNodeToParentTransform();
    renderer.pushClip(toWorld.applyToRect(region_));
    // Takes the parent's transform because Node::visit applies this node's own; toWorld serves the
    // clip alone.
    Node::visit(renderer, parentToWorld);
    renderer.popClip();
}

} // namespace stage
