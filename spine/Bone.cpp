#include "spine/Bone.h"

#include "spine/MathUtil.h"
#include "spine/Skeleton.h"

#include <cmath>

namespace spine {

namespace {

// Decomposes a local matrix into rotation, scales and shearY (shearX is folded into rotation).
void decompose(float ra, float rb, float rc, float rd, float& rotation, float& scaleX, float& scaleY, float& shearY) {
    scaleX = MathUtil::sqrt(ra * ra + rc * rc);
    if (scaleX > 0.0001f) {
        // The y axis keeps its length; a reflection shows as a negative scaleY.
        float det = ra * rd - rb * rc, sign = det < 0 ? -1.f : 1.f;
        scaleY = MathUtil::sqrt(rb * rb + rd * rd) * sign;
        shearY = -MathUtil::atan2Deg((ra * rb + rc * rd) * sign, det * sign);
        rotation = MathUtil::atan2Deg(rc, ra);
    } else {
        scaleX = 0;
        scaleY = MathUtil::sqrt(rb * rb + rd * rd);
        shearY = 0;
        rotation = 90 - MathUtil::atan2Deg(rd, rb);
    }
}

// The parent basis a noScale bone uses: the parent-transformed direction of the bone's x axis, unit length,
// skeleton scale removed. Writes the 2x2 basis.
void noScaleBasis(const Bone& parent, float rotation, bool keepReflection, float sx, float sy, float& za, float& zb,
                  float& zc, float& zd) {
    float cosR = MathUtil::cosDeg(rotation), sinR = MathUtil::sinDeg(rotation);
    za = (parent.a * cosR + parent.b * sinR) / sx;
    zc = (parent.c * cosR + parent.d * sinR) / sy;
    float s = MathUtil::sqrt(za * za + zc * zc);
    if (s > 0.00001f) s = 1 / s;
    za *= s;
    zc *= s;
    s = MathUtil::sqrt(za * za + zc * zc);
    if (!keepReflection && (parent.a * parent.d - parent.b * parent.c < 0) != ((sx < 0) != (sy < 0))) s = -s;
    float r = MathUtil::Pi / 2 + MathUtil::atan2(zc, za);
    zb = MathUtil::cos(r) * s;
    zd = MathUtil::sin(r) * s;
}

// The parent basis of a noRotationOrReflection bone (skeleton scale removed) and the rotation it takes out.
float noRotationBasis(const Bone& parent, float sx, float sy, float& pa, float& pb, float& pc, float& pd) {
    pa = parent.a / sx;
    pc = parent.c / sy;
    float pbs = parent.b / sx, pds = parent.d / sy;
    float s = pa * pa + pc * pc;
    if (s > 0.0001f) {
        s = std::fabs(pa * pds - pbs * pc) / s;
        pb = pc * s;
        pd = pa * s;
        return MathUtil::atan2Deg(pc, pa);
    }
    pa = 0;
    pc = 0;
    pb = pbs;
    pd = pds;
    return 90 - MathUtil::atan2Deg(pds, pbs);
}

// Local 2x2 of a rotation/shear/scale, columns = images of the local axes.
[[gnu::always_inline]] inline void localMatrix(float rotation, float shearX, float shearY, float sx, float sy,
                                               float& la, float& lb, float& lc, float& ld) {
    float rx = (rotation + shearX) * MathUtil::DegRad;
    float cx = MathUtil::cos(rx), sn = MathUtil::sin(rx);
    la = cx * sx;
    lc = sn * sx;
    if (shearX == shearY) {
        // The y axis is the x axis turned by 90 degrees: no second sine and cosine.
        lb = -sn * sy;
        ld = cx * sy;
        return;
    }
    float ry = (rotation + 90 + shearY) * MathUtil::DegRad;
    lb = MathUtil::cos(ry) * sy;
    ld = MathUtil::sin(ry) * sy;
}

} // namespace

Bone::Bone(const BoneData& data, Skeleton& skeleton, Bone* parent) : data_(data), skeleton_(skeleton), parent_(parent) {
    setToSetupPose();
}

void Bone::update(Physics) { computeWorld(); }

void Bone::updateWorldTransform() { updateWorldTransformWith(x, y, rotation, scaleX, scaleY, shearX, shearY); }

void Bone::updateWorldTransformWith(float px, float py, float prot, float psx, float psy, float pshx, float pshy) {
    ax = px, ay = py, arotation = prot, ascaleX = psx, ascaleY = psy, ashearX = pshx, ashearY = pshy;
    computeWorld();
}

// From the applied pose, read in place (the update cache calls this for every bone every frame).
void Bone::computeWorld() {
    const float sx = skeleton_.scaleX, sy = skeleton_.getScaleY();

    if (!parent_) {
        localMatrix(arotation, ashearX, ashearY, ascaleX, ascaleY, a, b, c, d);
        a *= sx;
        b *= sx;
        c *= sy;
        d *= sy;
        worldX = ax * sx + skeleton_.x;
        worldY = ay * sy + skeleton_.y;
        return;
    }

    const Bone& p = *parent_;
    float pa = p.a, pb = p.b, pc = p.c, pd = p.d;
    worldX = pa * ax + pb * ay + p.worldX;
    worldY = pc * ax + pd * ay + p.worldY;

    switch (inherit) {
    case Inherit::Normal: {
        float la, lb, lc, ld;
        localMatrix(arotation, ashearX, ashearY, ascaleX, ascaleY, la, lb, lc, ld);
        a = pa * la + pb * lc;
        b = pa * lb + pb * ld;
        c = pc * la + pd * lc;
        d = pc * lb + pd * ld;
        return;
    }
    case Inherit::OnlyTranslation: {
        localMatrix(arotation, ashearX, ashearY, ascaleX, ascaleY, a, b, c, d);
        break;
    }
    case Inherit::NoRotationOrReflection: {
        float prx = noRotationBasis(p, sx, sy, pa, pb, pc, pd);
        float la, lb, lc, ld;
        localMatrix(arotation - prx, ashearX, ashearY, ascaleX, ascaleY, la, lb, lc, ld);
        a = pa * la - pb * lc;
        b = pa * lb - pb * ld;
        c = pc * la + pd * lc;
        d = pc * lb + pd * ld;
        break;
    }
    case Inherit::NoScale:
    case Inherit::NoScaleOrReflection: {
        float za, zb, zc, zd;
        noScaleBasis(p, arotation, inherit == Inherit::NoScaleOrReflection, sx, sy, za, zb, zc, zd);
        float la, lb, lc, ld;
        localMatrix(0, ashearX, ashearY, ascaleX, ascaleY, la, lb, lc, ld);
        a = za * la + zb * lc;
        b = za * lb + zb * ld;
        c = zc * la + zd * lc;
        d = zc * lb + zd * ld;
        break;
    }
    }
    // Modes other than normal drop the parent's scale, so the skeleton's is applied again.
    a *= sx;
    b *= sx;
    c *= sy;
    d *= sy;
}

void Bone::updateAppliedTransform() {
    const float sx = skeleton_.scaleX, sy = skeleton_.getScaleY();
    // A collapsed parent (or skeleton) scale has no inverse: the applied pose stays what produced the world.
    if (sx == 0 || sy == 0) return;
    ashearX = 0;
    if (!parent_) {
        ax = (worldX - skeleton_.x) / sx;
        ay = (worldY - skeleton_.y) / sy;
        decompose(a / sx, b / sx, c / sy, d / sy, arotation, ascaleX, ascaleY, ashearY);
        return;
    }
    const Bone& p = *parent_;
    float pdet0 = p.a * p.d - p.b * p.c;
    if (pdet0 == 0) return;
    float pid = 1 / pdet0;
    float dx = worldX - p.worldX, dy = worldY - p.worldY;
    ax = (dx * p.d - dy * p.b) * pid;
    ay = (dy * p.a - dx * p.c) * pid;

    // The local matrix is basis^-1 x world (the rows of `world` without skeleton scale for non-normal modes).
    float ma = p.a, mb = p.b, mc = p.c, md = p.d;
    float wa = a, wb = b, wc = c, wd = d;
    float rotationOffset = 0;
    switch (inherit) {
    case Inherit::Normal:
        break;
    case Inherit::OnlyTranslation:
        ma = 1, mb = 0, mc = 0, md = 1;
        break;
    case Inherit::NoRotationOrReflection: {
        float pa, pb, pc, pd;
        rotationOffset = noRotationBasis(p, sx, sy, pa, pb, pc, pd);
        // Forward uses [pa -pb; pc pd].
        ma = pa, mb = -pb, mc = pc, md = pd;
        break;
    }
    case Inherit::NoScale:
    case Inherit::NoScaleOrReflection: {
        // The basis depends on the bone's own rotation: the world x axis (a, c) taken back through the
        // parent gives the local direction it came from.
        float lx = (a * p.d - c * p.b) * pid, ly = (c * p.a - a * p.c) * pid;
        float r = a == 0 && c == 0 ? rotation : MathUtil::atan2Deg(ly, lx);
        float za, zb, zc, zd;
        noScaleBasis(p, r, inherit == Inherit::NoScaleOrReflection, sx, sy, za, zb, zc, zd);
        ma = za, mb = zb, mc = zc, md = zd;
        rotationOffset = r;
        break;
    }
    }
    if (inherit != Inherit::Normal) wa /= sx, wb /= sx, wc /= sy, wd /= sy;
    float mdet = ma * md - mb * mc;
    if (mdet == 0) return;
    float ia = md / mdet, ib = -mb / mdet, ic = -mc / mdet, id = ma / mdet;
    float ra = ia * wa + ib * wc, rb = ia * wb + ib * wd;
    float rc = ic * wa + id * wc, rd = ic * wb + id * wd;
    decompose(ra, rb, rc, rd, arotation, ascaleX, ascaleY, ashearY);
    arotation += rotationOffset;
}

void Bone::setToSetupPose() {
    x = data_.x, y = data_.y, rotation = data_.rotation;
    scaleX = data_.scaleX, scaleY = data_.scaleY;
    shearX = data_.shearX, shearY = data_.shearY;
    inherit = data_.inherit;
}

float Bone::getWorldRotationX() const { return MathUtil::atan2Deg(c, a); }
float Bone::getWorldRotationY() const { return MathUtil::atan2Deg(d, b); }
float Bone::getWorldScaleX() const { return MathUtil::sqrt(a * a + c * c); }
float Bone::getWorldScaleY() const { return MathUtil::sqrt(b * b + d * d); }

void Bone::worldToLocal(float wx, float wy, float& outX, float& outY) const {
    float det = a * d - b * c;
    if (det == 0) {
        outX = outY = 0;
        return;
    }
    float px = wx - worldX, py = wy - worldY;
    outX = (px * d - py * b) / det;
    outY = (py * a - px * c) / det;
}

void Bone::localToWorld(float lx, float ly, float& outX, float& outY) const {
    outX = lx * a + ly * b + worldX;
    outY = lx * c + ly * d + worldY;
}

void Bone::worldToParent(float wx, float wy, float& outX, float& outY) const {
    if (parent_) {
        parent_->worldToLocal(wx, wy, outX, outY);
        return;
    }
    outX = wx, outY = wy;
}

void Bone::parentToWorld(float px, float py, float& outX, float& outY) const {
    if (parent_) {
        parent_->localToWorld(px, py, outX, outY);
        return;
    }
    outX = px, outY = py;
}

float Bone::worldToLocalRotation(float worldRotation) const {
    float sinR = MathUtil::sinDeg(worldRotation), cosR = MathUtil::cosDeg(worldRotation);
    return MathUtil::atan2Deg(a * sinR - c * cosR, d * cosR - b * sinR) + rotation - shearX;
}

float Bone::localToWorldRotation(float localRotation) const {
    float r = localRotation - rotation - shearX;
    float sinR = MathUtil::sinDeg(r), cosR = MathUtil::cosDeg(r);
    return MathUtil::atan2Deg(cosR * c + sinR * d, cosR * a + sinR * b);
}

void Bone::rotateWorld(float degrees) {
    float sinR = MathUtil::sinDeg(degrees), cosR = MathUtil::cosDeg(degrees);
    float ra = a, rb = b;
    a = cosR * ra - sinR * c;
    b = cosR * rb - sinR * d;
    c = sinR * ra + cosR * c;
    d = sinR * rb + cosR * d;
}

} // namespace spine
