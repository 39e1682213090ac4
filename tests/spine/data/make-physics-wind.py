#!/usr/bin/env python3
"""Writes physics-wind-gust.json: the reference records of physics-wind.json playing "gust" (a global wind
timeline over two physics constraints), computed from the format's rules on their own: the frame loop, bone
world transforms, the spring steps of a physics constraint and a looping track. Time bookkeeping (track
time, skeleton clock, remaining step time) runs in float32 as the runtime's does, since it decides how many
spring steps each frame takes; the rest in double."""
import json
import math
import struct


def f32(v):
    return struct.unpack('f', struct.pack('f', v))[0]


DT = f32(1 / 60)
STEP = f32(1 / 60)
FRAMES = 120
RECORDED = [0, 1, 2, 3, 30, 31, 59, 60, 61, 90, 119]
REFERENCE_SCALE = 100
WIND_KEYS = [(0.0, 0.0), (0.5, 4.0), (1.0, 0.0)]
DURATION = 1.0

# name, parent, x, rotation, length
BONES = [("root", None, 0, 0, 0), ("reed", 0, 0, 90, 40), ("reed-tip", 1, 40, 0, 0),
         ("flag", 0, 100, 90, 60), ("flag-tip", 3, 60, 0, 0)]


class Spring:
    def __init__(self, bone, x, rotate, inertia, strength, damping, mass):
        self.bone, self.x, self.rotate = bone, x, rotate
        self.inertia, self.strength, self.damping, self.mass_inverse = inertia, strength, damping, 1 / mass
        self.wind = 0.0
        self.reset = True
        self.remaining = 0.0
        self.last_time = 0.0
        self.ux = self.uy = self.cx = self.cy = self.tx = self.ty = 0.0
        self.x_offset = self.x_velocity = 0.0
        self.rotate_offset = self.rotate_velocity = 0.0


SPRINGS = [Spring(1, 0, 1, 0.5, 80, 0.9, 1), Spring(3, 1, 0.5, 1, 120, 0.8, 2)]


def wind_at(t):
    for (t0, v0), (t1, v1) in zip(WIND_KEYS, WIND_KEYS[1:]):
        if t < t1:
            return v0 + (t - t0) / (t1 - t0) * (v1 - v0)
    return WIND_KEYS[-1][1]


def local_matrix(rotation):
    rx, ry = math.radians(rotation), math.radians(rotation + 90)
    return math.cos(rx), math.cos(ry), math.sin(rx), math.sin(ry)


def world_of(index, world):
    name, parent, x, rotation, length = BONES[index]
    la, lb, lc, ld = local_matrix(rotation)
    if parent is None:
        return [x, 0.0, la, lb, lc, ld]
    px, py, pa, pb, pc, pd = world[parent]
    return [pa * x + px, pc * x + py, pa * la + pb * lc, pa * lb + pb * ld, pc * la + pd * lc, pc * lb + pd * ld]


def spring_update(s, world, skeleton_time):
    w = world[s.bone]
    length = BONES[s.bone][4]
    delta = max(f32(skeleton_time - s.last_time), 0.0)
    s.remaining = f32(s.remaining + delta)
    s.last_time = skeleton_time
    if s.reset:
        s.reset = False
        s.ux, s.uy = w[0], w[1]
    else:
        a = s.remaining
        f = REFERENCE_SCALE
        q = 5000 * delta  # the default limit, skeleton scale 1
        damp = s.damping ** (60 * STEP)
        m, e = s.mass_inverse * STEP, s.strength
        if s.x:
            s.x_offset += max(-q, min(q, (s.ux - w[0]) * s.inertia))
            s.ux = w[0]
            if a >= STEP:
                while True:
                    s.x_velocity += (s.wind * f - s.x_offset * e) * m
                    s.x_offset += s.x_velocity * STEP
                    s.x_velocity *= damp
                    a = f32(a - STEP)
                    if a < STEP:
                        break
            w[0] += s.x_offset * s.x
        # The tip lags behind the bone's movement; wind turns it by its sine across the bone, with the bone's
        # length in reference units (x offsets take wind times the reference scale instead).
        ca = math.atan2(w[4], w[2])
        dx = max(-q, min(q, s.cx - w[0]))
        dy = max(-q, min(q, s.cy - w[1]))
        mr = s.rotate
        r = math.atan2(dy + s.ty, dx + s.tx) - ca - s.rotate_offset * mr
        s.rotate_offset += (r - math.ceil(r / (2 * math.pi) - 0.5) * 2 * math.pi) * s.inertia
        r = s.rotate_offset * mr + ca
        c, sn = math.cos(r), math.sin(r)
        a = s.remaining
        if a >= STEP:
            h = length / f
            while True:
                a = f32(a - STEP)
                s.rotate_velocity -= ((s.wind * sn) * h + s.rotate_offset * e) * m
                s.rotate_offset += s.rotate_velocity * STEP
                s.rotate_velocity *= damp
                if a < STEP:
                    break
                r = s.rotate_offset * mr + ca
                c, sn = math.cos(r), math.sin(r)
        s.remaining = a
    s.cx, s.cy = w[0], w[1]
    o = s.rotate_offset * s.rotate
    c, sn = math.cos(o), math.sin(o)
    w[2], w[4] = c * w[2] - sn * w[4], sn * w[2] + c * w[4]
    w[3], w[5] = c * w[3] - sn * w[5], sn * w[3] + c * w[5]
    s.tx, s.ty = length * w[2], length * w[4]


def num(v):
    v = float('%.9g' % v)
    return 0 if v == 0 else v


def main():
    records, events = [], []
    track_time, skeleton_time = 0.0, 0.0
    events.append({"frame": 0, "phase": "cmd", "type": "start", "track": 0, "animation": "gust",
                   "trackTime": 0, "animationTime": 0})
    track_last = -1.0
    for frame in range(FRAMES):
        dt = 0.0 if frame == 0 else DT
        if frame > 0:
            track_time = f32(track_time + dt)
        animation_time = math.fmod(track_time, DURATION)
        if track_last >= 0 and math.floor(track_time / DURATION) > math.floor(track_last / DURATION):
            events.append({"frame": frame, "phase": "apply", "type": "complete", "track": 0, "animation": "gust",
                           "trackTime": num(track_time), "animationTime": num(f32(animation_time))})
        track_last = track_time
        wind = wind_at(f32(animation_time))
        for s in SPRINGS:
            s.wind = wind
        skeleton_time = f32(skeleton_time + dt)
        world = [None] * len(BONES)
        # Update order: root, reed, its spring, flag, its spring, then the tips.
        for index in (0, 1):
            world[index] = world_of(index, world)
        spring_update(SPRINGS[0], world, skeleton_time)
        world[3] = world_of(3, world)
        spring_update(SPRINGS[1], world, skeleton_time)
        for index in (2, 4):
            world[index] = world_of(index, world)
        if frame in RECORDED:
            bones = [[num(b[2]), 0, num(b[3]), 1, 1, 0, 0] + [num(v) for v in (w[0], w[1], w[2], w[3], w[4], w[5])]
                     for b, w in zip(BONES, world)]
            records.append({"frame": frame, "tracks": [{"animation": "gust", "trackTime": num(track_time),
                                                         "animationTime": num(f32(animation_time)), "delay": 0,
                                                         "mixTime": 0, "mixDuration": 0, "alpha": 1,
                                                         "mixingFrom": [], "queued": []}],
                            "bones": bones, "slots": [], "drawOrder": [], "inactiveBones": []})
    out = {"format": "spine-ref-1", "runtime": "make-physics-wind.py", "skeleton": "physics-wind",
           "json": "physics-wind.json", "atlas": "empty.atlas", "scale": 1, "scenario": "gust", "dt": num(DT),
           "frames": FRAMES, "skin": [], "script": [{"frame": 0, "op": "set", "track": 0, "animation": "gust",
                                                    "loop": True}],
           "boneFields": ["x", "y", "rotation", "scaleX", "scaleY", "shearX", "shearY", "worldX", "worldY",
                          "a", "b", "c", "d"],
           "boneNames": [b[0] for b in BONES], "slotNames": [], "recordedFrames": RECORDED,
           "records": records, "events": events}
    with open(__file__.replace("make-physics-wind.py", "physics-wind-gust.json"), "w") as f:
        json.dump(out, f, indent=None)
        f.write("\n")


main()
